#!/usr/bin/env python3
"""Puts the page's files together: the folder a web server serves (index.html with its body,
the script, the style, the engine, the offline worker, the manifest, the icon), and kurvix.html,
one file with all of them inside, which opens from a stick or a shared drive without a server.

    assemble.py PAGE_SOURCES ICON ENGINE_DIR OUT_DIR
"""
import base64
import pathlib
import shutil
import sys

source, icon, engine, out = (pathlib.Path(a) for a in sys.argv[1:5])
out.mkdir(parents=True, exist_ok=True)
read = lambda path: path.read_text(encoding="utf-8")

body = read(source / "body.html")
page = read(source / "index.html").replace("<!-- kurvix:body -->", body)
(out / "index.html").write_text(page, encoding="utf-8")
for name in ["kurvix.css", "kurvix.js", "sw.js", "manifest.webmanifest"]:
    shutil.copyfile(source / name, out / name)
shutil.copyfile(icon, out / "kurvix.svg")
for name in ["kurvix-engine.js", "kurvix-engine.wasm"]:
    shutil.copyfile(engine / name, out / name)

# The single file: the same page, its files inlined; the WebAssembly handed to the engine as
# bytes. Its policy allows nothing to be loaded at all.
def script(text):
    return "<script>" + text.replace("</script", "<\\/script") + "</script>"

wasm = base64.b64encode((engine / "kurvix-engine.wasm").read_bytes()).decode("ascii")
icon_uri = "data:image/svg+xml;base64," + base64.b64encode(icon.read_bytes()).decode("ascii")
single = page
single = single.replace('<html lang="en">', '<html lang="en" data-single="1">')
single = single.replace(
    "script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; img-src 'self'; "
    "connect-src 'self'; manifest-src 'self'; worker-src 'self'",
    "script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; img-src data:")
single = single.replace('<link rel="stylesheet" href="kurvix.css">',
                        "<style>" + read(source / "kurvix.css") + "</style>")
single = single.replace('<link rel="manifest" href="manifest.webmanifest">\n', "")
single = single.replace(
    '<link rel="preload" href="kurvix-engine.wasm" as="fetch" type="application/wasm" crossorigin>\n', "")
single = single.replace('href="kurvix.svg"', 'href="' + icon_uri + '"')
single = single.replace(
    '<script src="kurvix-engine.js"></script>',
    script('globalThis.KurvixWasm=Uint8Array.from(atob("' + wasm + '"),c=>c.charCodeAt(0));')
    + "\n" + script(read(engine / "kurvix-engine.js")))
single = single.replace('<script src="kurvix.js"></script>', script(read(source / "kurvix.js")))
for left in ['src="kurvix', 'href="kurvix', 'href="manifest']:
    if left in single:
        sys.exit("assemble.py: kurvix.html still loads a file: " + left)
(out / "kurvix.html").write_text(single, encoding="utf-8")
