#!/usr/bin/env python3
"""The page in headless Chromium, driven through the DevTools protocol, against kurvix-render:
every scene of the scene tables drawn on the page's canvas (its pixels and its report lines the
same as kurvix-render's PNG and --ops lines); the page used as a person uses it (the menu, the
panels, typing, "Draw", the info panel, a refused field, the error box, a resize, a screen of
twice the density, the About box, the keyboard's order); no request but the page's own files.

    page_test.py PAGE_DIR KURVIX_RENDER SCENE_TABLE...
Prints one line per check and ends with "N passed, M failed".
"""
import base64
import hashlib
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png_pixels  # noqa: E402

page_dir, render = sys.argv[1], sys.argv[2]
tables = sys.argv[3:]
WINDOWS = {"parabola": 0, "fracparabola": 1, "line": 2, "fracline": 3, "ellipse": 4}
passed = failed = 0


def check(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print("ok   " + what)
    else:
        failed += 1
        print("FAIL " + what + ("\n     " + detail if detail else ""))
    sys.stdout.flush()
    return ok


# ---- the page's own web server, which notes every file asked for ------------------------

served = []


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                      ".wasm": "application/wasm", ".svg": "image/svg+xml",
                      ".webmanifest": "application/manifest+json", "": "application/octet-stream"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=page_dir, **kwargs)

    def log_message(self, *args):
        served.append(self.path)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
origin = "http://127.0.0.1:%d" % server.server_address[1]


# ---- kurvix-render: the reference ---------------------------------------------------------

def reference(args):
    """kurvix-render's --ops lines (the canvas calls, INFO, REFUSED, ERROR, PAINT) and its
    picture as RGBA with its SHA-256."""
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        run = subprocess.run([render] + args + ["--ops", "--png", png.name],
                             capture_output=True, text=True, encoding="latin-1")
        lines = [line for line in run.stdout.split("\n") if line]
        width, height, pixels = png_pixels.rgba(open(png.name, "rb").read())
    return lines, width, height, hashlib.sha256(pixels).hexdigest()


def scene_args(line):
    args = line.split()
    figure = args[args.index("--figure") + 1]
    fields = [args[i + 1] for i, a in enumerate(args) if a == "--field"]
    size = args[args.index("--size") + 1] if "--size" in args else "393x353"
    width, height = (int(n) for n in size.split("x"))
    return WINDOWS[figure], fields, width, height, "--repaint" in args


CANVAS_HASH = """(async () => {
  const c = document.getElementById("Bevel1");
  if (c.width === 0 || c.height === 0) return [c.width, c.height, ""];
  const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", data));
  return [c.width, c.height, Array.from(digest, b => b.toString(16).padStart(2, "0")).join("")];
})()"""

browser = cdp.Browser(os.environ.get("KURVIX_CHROMIUM", "chromium"))
browser.page("Network.enable")
browser.page("Page.enable")
browser.page("Runtime.enable")


def load(url, width=800, height=600, scale=1):
    browser.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=scale, mobile=False)
    browser.page("Page.navigate", url=url)
    return browser.wait_for("document.documentElement.dataset.ready === '1'", 60)


def canvas():
    return browser.evaluate(CANVAS_HASH)


# ---- 1: every scene on the page's canvas -------------------------------------------------

check(load(origin + "/index.html"), "the page loads and starts its engine")
for table in tables:
    same = total = 0
    for line in open(table, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        total += 1
        window, fields, width, height, repaint = scene_args(line)
        lines = browser.evaluate("Kurvix.scene(%d, %s, %d, %d, %s)" % (
            window, json.dumps(fields), width, height, "true" if repaint else "false"))
        got = canvas()
        want_lines, w, h, digest = reference(line.split())
        ok = lines == want_lines and got == [w, h, digest]
        same += ok
        first = next((i for i, (a, b) in enumerate(zip(lines, want_lines)) if a != b),
                     min(len(lines), len(want_lines)))
        check(ok, "scene %s (%d lines)" % (line, len(want_lines)),
              "page %s, line %d: %s\n     kurvix-render %s: %s" % (
                  got[:2], first, lines[first:first + 2], [w, h], want_lines[first:first + 2]))
    print("%s: %d of %d scenes identical" % (os.path.basename(table), same, total))


# ---- 2: the page as a person uses it ------------------------------------------------------

def centre(selector):
    box = browser.evaluate("""(() => { const r = document.querySelector(%s).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2, r.width > 0 && r.height > 0]; })()"""
                           % json.dumps(selector))
    return box


def click(selector):
    x, y, visible = centre(selector)
    if not visible:
        raise RuntimeError("not visible: " + selector)
    for kind in ("mousePressed", "mouseReleased"):
        browser.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                     clickCount=1)


def tap(selector):
    x, y, _ = centre(selector)
    for kind in ("touchStart", "touchEnd"):
        points = [{"x": x, "y": y}] if kind == "touchStart" else []
        browser.page("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def key(name, code, vk, text=None):
    params = {"key": name, "code": code, "windowsVirtualKeyCode": vk}
    browser.page("Input.dispatchKeyEvent", type="keyDown", **params, **({"text": text} if text else {}))
    browser.page("Input.dispatchKeyEvent", type="keyUp", **params)


def tab():
    key("Tab", "Tab", 9)


def type_text(text):
    browser.page("Input.insertText", text=text)


def menu(*captions):
    """Chooses a menu command by clicking its captions in turn."""
    for caption in captions:
        selector = "#menubar [role=menuitem]"
        index = browser.evaluate("""(() => Array.from(document.querySelectorAll(%s)).findIndex(
            e => e.firstChild.textContent === %s && e.getBoundingClientRect().width > 0))()"""
                                 % (json.dumps(selector), json.dumps(caption)))
        if index < 0:
            raise RuntimeError("no visible menu item " + caption)
        click("#menubar [data-index='%d']" % mark(selector, index))


def mark(selector, index):
    browser.evaluate("document.querySelectorAll(%s)[%d].dataset.index = '%d'"
                     % (json.dumps(selector), index, index))
    return index


def js(expression):
    return browser.evaluate(expression)


visible = lambda id_: js("!document.getElementById(%s).hidden" % json.dumps(id_))
focused = lambda: js("document.activeElement.id || document.activeElement.textContent")
memo = lambda: js("document.getElementById('InfoMemo').value")


def frame_is(args, what):
    got = canvas()
    want_lines, w, h, digest = reference(args + ["--size", "%dx%d" % tuple(got[:2])])
    if os.environ.get("DEBUG_DIFF") and got[2] != digest:
        data = base64.b64decode(js("""(() => { const c = document.getElementById("Bevel1");
          const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data; let s = "";
          for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
          return btoa(s); })()"""))
        with tempfile.NamedTemporaryFile(suffix=".png") as png:
            subprocess.run([render] + args + ["--size", "%dx%d" % (w, h), "--png", png.name], capture_output=True)
            _, _, ref = png_pixels.rgba(open(png.name, "rb").read())
        diff = [i // 4 for i in range(0, len(ref), 4) if ref[i:i+4] != data[i:i+4]]
        print("     %d pixels differ, first at %s: page %s ref %s" % (len(diff), [(d % w, d // w) for d in diff[:5]],
              data[diff[0]*4:diff[0]*4+4].hex(), ref[diff[0]*4:diff[0]*4+4].hex()))
    check(got == [w, h, digest], what + " (%dx%d) as kurvix-render draws it" % tuple(got[:2]),
          "page %s, kurvix-render %s" % (got, [w, h, digest]))
    return want_lines


def repaint_all():
    """A figure drawn over the frame's rim stays there through the next "Draw", whose grid
    clears only the inside, as in the desktop program; kurvix-render starts from a clean rim.
    Before a figure that is compared, the window is resized by a pixel and back, which paints
    the whole frame again, as a user's resize does."""
    width = js("innerWidth")
    for w in (width - 1, width):
        browser.page("Emulation.setDeviceMetricsOverride", width=w, height=600,
                     deviceScaleFactor=1, mobile=False)
        browser.wait_for("document.getElementById('Bevel1').width === %d" % w)


def fill(field_id, text):
    """Clicks into a field, selects its text as a person would and types over it."""
    click("#" + field_id)
    js("document.getElementById(%s).select()" % json.dumps(field_id))
    if text:
        type_text(text)
    else:
        key("Delete", "Delete", 46)


served.clear()
check(load(origin + "/index.html"), "a fresh page")
check(js("document.title") == "Kurvix", "the page's title is Kurvix")
visible_panels = js("Array.from(document.querySelectorAll('.panel')).filter(p => !p.hidden).length")
check(visible_panels == 0, "at start no panel is open, only the plot")
frame_is(["--figure", "fracparabola", "--field", "1", "--field", "0", "--field", "0",
          "--field", "0"], "the first frame is the empty grid")

menu("Function", "Normal", "Parabel")
check(visible("ParabelForm") and not visible("InfoForm"), "Normal > Parabel opens the parabola panel")
check(focused() == "ParabelForm-Edit1", "its first field has the focus", focused())
order = [focused()]
for _ in range(3):
    tab()
    order.append(focused())
check(order == ["ParabelForm-Edit1", "ParabelForm-edit2", "ParabelForm-edit3", "Draw"],
      "Tab goes a, b, c, Draw", str(order))
fill("ParabelForm-Edit1", "1")
fill("ParabelForm-edit2", "-3")
fill("ParabelForm-edit3", "2")
click("#ParabelForm .draw")
check(visible("InfoForm") and focused() == "InfoMemo", "Draw brings up the info panel, active")
lines = frame_is(["--figure", "parabola", "--field", "1", "--field", "-3", "--field", "2"],
                 "the parabola")
report = [line[5:] for line in lines if line.startswith("INFO:")]
check(memo() == "\n" + "\n".join(report), "the info panel holds kurvix-render's report lines",
      repr(memo()) + " vs " + repr(report))
first_report = memo()

# The same again at another size and on a screen of twice the density: drawn again around the
# new centre, no new report.
browser.page("Emulation.setDeviceMetricsOverride", width=640, height=420, deviceScaleFactor=1,
             mobile=False)
browser.wait_for("document.getElementById('Bevel1').width === 640")
frame_is(["--figure", "parabola", "--field", "1", "--field", "-3", "--field", "2", "--repaint"],
         "after a resize the parabola again")
check(memo() == first_report, "a resize adds no line to the info panel")
browser.page("Emulation.setDeviceMetricsOverride", width=640, height=420, deviceScaleFactor=2,
             mobile=False)
browser.wait_for("document.getElementById('Bevel1').width === 1280")
frame_is(["--figure", "parabola", "--field", "1", "--field", "-3", "--field", "2", "--repaint"],
         "on a screen of twice the density, in device pixels")
browser.page("Emulation.setDeviceMetricsOverride", width=800, height=600, deviceScaleFactor=1,
             mobile=False)
browser.wait_for("document.getElementById('Bevel1').width === 800")

# The fraction parabola: the keyboard's order, a refused denominator, then a good one.
menu("Function", "Fraction", "Parabel")
check(visible("FParabelForm") and not visible("ParabelForm") and visible("InfoForm"),
      "Fraction > Parabel replaces the parabola panel and leaves the info panel open")
order = [focused()]
for _ in range(6):
    tab()
    order.append(focused())
check(order == ["FParabelForm-Edit1", "FParabelForm-edit2", "FParabelForm-edit3", "Draw",
                "FParabelForm-Edit4", "FParabelForm-Edit5", "FParabelForm-Edit6"],
      "Tab goes through the numerators, Draw, then the denominators", str(order))
before = canvas()
fill("FParabelForm-Edit5", "0")
red = "getComputedStyle(document.getElementById('FParabelForm-Edit5')).backgroundColor"
check(js(red) == "rgb(255, 0, 0)", "typing 0 into a denominator turns it red at once")
check(js("document.getElementById('FParabelForm-Edit5').getAttribute('aria-invalid')") == "true",
      "and tells a screen reader it is refused")
click("#FParabelForm .draw")
check(canvas() == before and memo() == first_report, "Draw with it refused draws nothing and reports nothing")
fill("FParabelForm-Edit5", "0.5")
check(js(red) == "rgb(255, 0, 0)", "0.5 is refused too")
fill("FParabelForm-Edit5", "1.5")
check(js(red) == "rgb(255, 255, 255)", "1.5 is accepted: the field is white again")
fill("FParabelForm-Edit1", "1")
fill("FParabelForm-edit2", "-3")
fill("FParabelForm-edit3", "2")
fill("FParabelForm-Edit4", "2")
fill("FParabelForm-Edit6", "4")
click("#FParabelForm .draw")
lines = frame_is(["--figure", "fracparabola", "--field", "1", "--field", "-3", "--field", "2",
                  "--field", "2", "--field", "1.5", "--field", "4"], "the fraction parabola")
report = [line[5:] for line in lines if line.startswith("INFO:")]
check(memo() == first_report + "\n" + "\n".join(report), "its report follows the first one")

# The lines close the info panel; the fraction line; the ellipse with an empty semi-axis.
menu("Function", "Fraction", "Line")
check(visible("FLineForm") and not visible("InfoForm") and not visible("ParabelForm"),
      "Fraction > Line shows its panel alone and closes the info panel")
repaint_all()
fill("FLineForm-Edit1", "1")
fill("FLineForm-edit2", "2")
fill("FLineForm-Edit3", "3")
fill("FLineForm-Edit4", "4")
click("#FLineForm .draw")
frame_is(["--figure", "fracline", "--field", "1", "--field", "2", "--field", "3", "--field", "4"],
         "the fraction line")
check(not visible("InfoForm"), "drawing a line leaves the info panel closed")
menu("Function", "Normal", "Line")
repaint_all()
fill("Lineform-Edit1", "-0.5")
fill("Lineform-edit2", "1")
click("#Lineform .draw")
frame_is(["--figure", "line", "--field", "-0.5", "--field", "1"], "the line")

menu("Function", "Normal", "Ellipse")
check(visible("Ellipseform") and focused() == "Ellipseform-Edit2",
      "Normal > Ellipse: the focus on b first", focused())
order = [focused()]
for _ in range(2):
    tab()
    order.append(focused())
check(order == ["Ellipseform-Edit2", "Ellipseform-Edit1", "Draw"], "Tab goes b, a, Draw", str(order))
before = canvas()
fill("Ellipseform-Edit1", "")
check(js("getComputedStyle(document.getElementById('Ellipseform-Edit1')).backgroundColor")
      == "rgb(255, 0, 0)", "an empty semi-axis is red")
click("#Ellipseform .draw")
check(canvas() == before, "and Draw draws nothing")
repaint_all()
fill("Ellipseform-Edit1", "3")
fill("Ellipseform-Edit2", "-2")
click("#Ellipseform .draw")
frame_is(["--figure", "ellipse", "--field", "3", "--field", "-2"], "the ellipse")
# A repaint takes the ellipse's current texts, without "Draw".
fill("Ellipseform-Edit1", "5")
browser.page("Emulation.setDeviceMetricsOverride", width=700, height=500, deviceScaleFactor=1,
             mobile=False)
browser.wait_for("document.getElementById('Bevel1').width === 700")
frame_is(["--figure", "ellipse", "--field", "5", "--field", "-2", "--repaint"],
         "after a resize, the ellipse of the texts as they are now")

# The info panel by its command; the About box.
menu("Function", "Parabel Info")
check(visible("InfoForm") and visible("Ellipseform"), "Parabel Info opens the info panel beside the entry panel")
check(memo().count("\n") == first_report.count("\n") + len(report),
      "the info panel kept every report while it was closed")

# An arithmetic failure, last of the figures (what a failed draw leaves on the frame's rim stays
# there for the next one, as in the desktop program): the error box, modal, with the message.
menu("Function", "Normal", "Parabel")
check(focused() == "Draw", "reopened, the panel gives the focus back to Draw, which had it last", focused())
check(js("document.getElementById('ParabelForm-edit2').value") == "-3", "the texts typed before are kept")
fill("ParabelForm-edit3", "-1e38")
fill("ParabelForm-edit2", "0")
click("#ParabelForm .draw")
want = reference(["--figure", "parabola", "--field", "1", "--field", "0", "--field", "-1e38"])[0]
message = [line[6:] for line in want if line.startswith("ERROR ")]
check(js("document.getElementById('ErrorBox').open") and
      js("document.getElementById('ErrorText').textContent") == (message[0] if message else None),
      "the error box shows kurvix-render's message: " + (message[0] if message else "?"),
      str(js("document.getElementById('ErrorText').textContent")))
check(js("document.getElementById('ErrorCaption').textContent") == "Kurvix" and
      js("document.getElementById('ErrorBox').getAttribute('role')") == "alertdialog",
      "captioned Kurvix, announced as an alert")
check(js("document.activeElement.closest('#ErrorBox') !== null"), "its OK button has the focus")
key("Enter", "Enter", 13, "\r")
check(not js("document.getElementById('ErrorBox').open"), "Enter closes it")

menu("Help", "About Kurvix")
check(visible("AboutBox") and focused() == "OKButton", "About Kurvix opens with OK focused")
check(js("document.getElementById('AboutMemo').value") ==
      "Kurvix\n\nVersion 1.0\n   32-bit, x86\n\n(c) 2026 Kurvix developers", "the About text")
z = lambda id_: int(js("Number(document.getElementById(%s).style.zIndex)" % json.dumps(id_)))
menu("Function", "Normal", "Parabel")
menu("Help", "About Kurvix")
check(z("AboutBox") < z("ParabelForm") and js("document.getElementById('ParabelForm').contains(document.activeElement)"),
      "About Kurvix with the box open behind a panel leaves it there")
menu("Function", "Parabel Info")
menu("Function", "Parabel Info")
check(z("InfoForm") > z("ParabelForm") and visible("InfoForm"),
      "Parabel Info with the info panel open brings it to the front")
js("document.getElementById('OKButton').focus()")
key("Enter", "Enter", 13, "\r")
check(not visible("AboutBox"), "Enter on OK closes the About box")

# The keyboard alone: from the menu bar, Enter, the arrow keys, Enter.
js("document.getElementById('Function1').focus()")
key("Enter", "Enter", 13, "\r")
check(focused() == "Normal1", "Enter opens Function with the focus on Normal", focused())
key("ArrowDown", "ArrowDown", 40)
check(focused() == "Fraction1", "the down arrow moves to Fraction", focused())
key("ArrowRight", "ArrowRight", 39)
check(focused() == "Parabel2", "the right arrow opens Fraction", focused())
key("ArrowDown", "ArrowDown", 40)
key("Enter", "Enter", 13, "\r")
check(visible("FLineForm") and not visible("ParabelForm") and
      js("document.getElementById('FLineForm').contains(document.activeElement)"),
      "Enter on Line opens the fraction line's panel, focused", focused())
check(js("document.querySelectorAll('.popup:not([hidden])').length") == 0, "and closes the menus")

# A finger: the menu opens and commands run by taps alone.
browser.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
for caption in ("Function", "Normal", "Parabel"):
    idx = browser.evaluate("""Array.from(document.querySelectorAll('#menubar [role=menuitem]')).findIndex(
        e => e.firstChild.textContent === %s && e.getBoundingClientRect().width > 0)""" % json.dumps(caption))
    tap("#menubar [data-index='%d']" % mark("#menubar [role=menuitem]", idx))
    time.sleep(0.1)
check(visible("ParabelForm"), "taps open the parabola panel through the menu")
browser.page("Emulation.setTouchEmulationEnabled", enabled=False)

# Nothing but the page's own files was asked for; no cookie, nothing stored.
requests = [e["params"]["request"]["url"] for e in browser.events
            if e.get("method") == "Network.requestWillBeSent"]
foreign = [url for url in requests if not url.startswith(origin + "/")]
check(requests and not foreign, "every request is for the page's own files (%d requests)" % len(requests),
      "foreign: %s" % foreign[:5])
files = sorted({url[len(origin):].split("?")[0] for url in requests})
check(set(files) <= {"/index.html", "/kurvix-engine.wasm", "/kurvix.svg", "/manifest.webmanifest", "/sw.js", "/"},
      "only these files: " + " ".join(files))
check(browser.page("Network.getCookies").get("cookies") == [] and
      js("localStorage.length + sessionStorage.length") == 0, "no cookie, nothing stored")

# The single file, from the disk, with no server: it draws the same.
browser.events.clear()
single = "file://" + os.path.abspath(os.path.join(page_dir, "kurvix.html"))
check(load(single), "kurvix.html opens from a folder without a web server")
menu("Function", "Normal", "Parabel")
fill("ParabelForm-edit2", "-3")
fill("ParabelForm-edit3", "2")
click("#ParabelForm .draw")
frame_is(["--figure", "parabola", "--field", "1", "--field", "-3", "--field", "2"],
         "kurvix.html draws the parabola")
requests = [e["params"]["request"]["url"] for e in browser.events
            if e.get("method") == "Network.requestWillBeSent"]
check(requests == [single], "kurvix.html loads nothing but itself", str(requests[:5]))

# Offline: the page served once, then the server gone; the offline copy still starts.
load(origin + "/index.html")
browser.wait_for("navigator.serviceWorker.controller !== null || "
                 "(navigator.serviceWorker.ready.then(() => 0), false)", 10)
ready = browser.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", 20)
browser.page("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
             uploadThroughput=-1)
check(ready and load(origin + "/index.html"), "offline, the page starts from its offline copy")
browser.page("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
             uploadThroughput=-1)
manifest = browser.page("Page.getAppManifest")
check(not manifest.get("errors") and json.loads(manifest.get("data") or "{}").get("name") == "Kurvix",
      "the web app manifest is read without error", str(manifest.get("errors")))

browser.close()
server.shutdown()
print("%d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)
