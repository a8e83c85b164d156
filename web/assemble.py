#!/usr/bin/env python3
"""Puts the page's files together: the folder a web server serves (index.html with its body, its
style and its scripts inside, the engine's WebAssembly beside it, the offline worker, the
manifest, the icon), and kurvix.html, one file with the WebAssembly inside too, which opens from
a stick or a shared drive without a server.

The first frame waits for nothing but index.html and the WebAssembly, which the page starts
fetching and compiling at the top of its head. The style and the scripts are also left beside
index.html as files of their own.

    assemble.py PAGE_SOURCES ICON ENGINE_DIR OUT_DIR
"""
import base64
import hashlib
import pathlib
import shutil
import sys

source, icon, engine, out = (pathlib.Path(a) for a in sys.argv[1:5])
out.mkdir(parents=True, exist_ok=True)
read = lambda path: path.read_text(encoding="utf-8")


def script(text):
    return text.replace("</script", "<\\/script")


def put(page, marker, text):
    if marker not in page:
        sys.exit("assemble.py: no %s in index.html" % marker)
    return page.replace(marker, text)


# Each page allows its own inline scripts by their hashes and no other script.
def assemble(wasm_script):
    scripts = [script(wasm_script), script(read(engine / "kurvix-engine.js")),
               script(read(source / "kurvix.js"))]
    page = read(source / "index.html")
    page = put(page, "<!-- kurvix:body -->", read(source / "body.html").rstrip("\n"))
    page = put(page, "<!-- kurvix:style -->", "<style>" + read(source / "kurvix.css") + "</style>")
    for marker, text in zip(["wasm", "engine", "script"], scripts):
        page = put(page, "<!-- kurvix:%s -->" % marker, "<script>" + text + "</script>")
    hashes = ["'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest())
              .decode("ascii") for text in scripts]
    return put(page, "<!-- kurvix:scripts -->", " ".join(hashes))


(out / "index.html").write_text(assemble(read(source / "wasm.js")), encoding="utf-8")
for name in ["sw.js", "manifest.webmanifest"]:
    shutil.copyfile(source / name, out / name)
shutil.copyfile(icon, out / "kurvix.svg")
shutil.copyfile(engine / "kurvix-engine.wasm", out / "kurvix-engine.wasm")

# The single file: the WebAssembly's bytes inside it, compiled as soon as they are decoded. Its
# policy allows nothing to be loaded at all.
wasm = base64.b64encode((engine / "kurvix-engine.wasm").read_bytes()).decode("ascii")
bytes_script = ('"use strict";{const text=atob("' + wasm + '"),bytes=new Uint8Array(text.length);'
                "for(let i=0;i<text.length;++i)bytes[i]=text.charCodeAt(i);"
                "globalThis.KurvixWasmModule=WebAssembly.compile(bytes);}")
icon_uri = "data:image/svg+xml;base64," + base64.b64encode(icon.read_bytes()).decode("ascii")
single = assemble(bytes_script)
single = single.replace('<html lang="en">', '<html lang="en" data-single="1">')
single = single.replace("; img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'",
                        "; img-src data:")
single = single.replace('<link rel="manifest" href="manifest.webmanifest">\n', "")
single = single.replace('href="kurvix.svg"', 'href="' + icon_uri + '"')
for left in ['src="', 'href="kurvix', 'href="manifest', "'self'"]:
    if left in single:
        sys.exit("assemble.py: kurvix.html still loads a file: " + left)
(out / "kurvix.html").write_text(single, encoding="utf-8")
