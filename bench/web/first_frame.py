#!/usr/bin/env python3
"""The page's first frame against the floor of the same browser in the same run: the time from
the start of a load until the first frame of the plot is on the screen, against the time until
a bare page with a canvas filled once is (bare.html beside this file), in headless Chromium
from the same local server, the cache and the offline copy bypassed. Prints the medians and
their ratio (goal: at most 2).

    first_frame.py PAGE_DIR [RUNS]
"""
import atexit
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
import cdp  # noqa: E402

page = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
root = tempfile.mkdtemp(prefix="kurvix-bench-web-")
atexit.register(shutil.rmtree, root, True)
shutil.copytree(page, os.path.join(root, "page"))
shutil.copyfile(os.path.join(here, "bare.html"), os.path.join(root, "bare.html"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                      ".wasm": "application/wasm", ".svg": "image/svg+xml",
                      ".webmanifest": "application/manifest+json", "": "application/octet-stream"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
origin = "http://127.0.0.1:%d" % server.server_address[1]

browser = cdp.Browser(os.environ.get("KURVIX_CHROMIUM", "chromium"))
browser.page("Page.enable")
browser.page("Network.enable")
browser.page("Network.setCacheDisabled", cacheDisabled=True)
browser.page("Network.setBypassServiceWorker", bypass=True)
browser.page("Emulation.setDeviceMetricsOverride", width=800, height=600, deviceScaleFactor=1,
             mobile=False)

# A frame is on the screen once the rendering that follows the page's mark is done: the next
# animation frame, then a task queued from it, which runs after that frame's paint. The time is
# taken in the page, from the start of the load.
browser.page("Page.addScriptToEvaluateOnNewDocument", source="""
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      if (entry.name.endsWith("-first-frame"))
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => { globalThis.kurvixBenchShown = performance.now(); };
          channel.port2.postMessage(0);
        });
  }).observe({ entryTypes: ["mark"] });""")


def load(url, mark):
    browser.page("Page.navigate", url=url)
    browser.wait_for("globalThis.kurvixBenchShown !== undefined", 60)
    return browser.evaluate("globalThis.kurvixBenchShown")


kurvix, bare = [], []
load(origin + "/page/index.html", "kurvix-first-frame")  # warms the browser up
for _ in range(runs):
    bare.append(load(origin + "/bare.html", "bare-first-frame"))
    kurvix.append(load(origin + "/page/index.html", "kurvix-first-frame"))
browser.close()
server.shutdown()
shutil.rmtree(root, ignore_errors=True)
k, b = statistics.median(kurvix), statistics.median(bare)
print("first frame: the page %.1f ms, a bare page with a canvas %.1f ms (medians of %d): "
      "ratio %.2f (goal <= 2)" % (k, b, runs, k / b))
