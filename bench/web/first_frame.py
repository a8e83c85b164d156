#!/usr/bin/env python3
"""The page's first frame against the floor of the same browser in the same run: the time from
the start of a load until the first frame of the plot is on the screen, against the time until
a bare page with a canvas filled once is (bare.html beside this file), in headless Chromium
from the same local server, the cache and the offline copy bypassed. The two loads alternate,
in turns that swap which comes first, after a warm-up of each. Prints the medians, their ratio
(goal: at most 2), the median and the middle half of the pairs' own ratios, and the machine's
load average.

    first_frame.py PAGE_DIR [PAIRS]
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
pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 41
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
# animation frame, asked for in the very task that drew the frame, then a task queued from it,
# which runs after that frame's paint. Both times are taken in the page, from the start of the
# load: the mark (the frame drawn) and that task (the frame shown).
browser.page("Page.addScriptToEvaluateOnNewDocument", source="""
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    const entry = mark(name, ...rest);
    if (name.endsWith("-first-frame")) {
      const drawn = performance.now();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          globalThis.kurvixBench = { drawn, shown: performance.now() };
        };
        channel.port2.postMessage(0);
      });
    }
    return entry;
  };""")


def load(url):
    browser.page("Page.navigate", url=url)
    if not browser.wait_for("globalThis.kurvixBench !== undefined", 60):
        sys.exit("first_frame.py: no first frame within 60 s: " + url)
    return browser.evaluate("globalThis.kurvixBench")


kurvix_page, bare_page = origin + "/page/index.html", origin + "/bare.html"
load(kurvix_page)  # warms the browser, the server and both pages' code up
load(bare_page)
kurvix, bare = [], []
for turn in range(pairs):
    if turn % 2:
        kurvix.append(load(kurvix_page))
        bare.append(load(bare_page))
    else:
        bare.append(load(bare_page))
        kurvix.append(load(kurvix_page))
browser.close()
server.shutdown()
shutil.rmtree(root, ignore_errors=True)


def median(times, key):
    return statistics.median(t[key] for t in times)


k, b = median(kurvix, "shown"), median(bare, "shown")
ratios = [p["shown"] / q["shown"] for p, q in zip(kurvix, bare)]
quartiles = statistics.quantiles(ratios, n=4)
print("first frame: the page %.1f ms (drawn at %.1f), a bare page with a canvas %.1f ms "
      "(drawn at %.1f), medians of %d alternating pairs: ratio %.2f (goal <= 2); the pairs' own "
      "ratios: median %.2f, middle half %.2f-%.2f; load average %.1f"
      % (k, median(kurvix, "drawn"), b, median(bare, "drawn"), pairs, k / b, quartiles[1],
         quartiles[0], quartiles[2], os.getloadavg()[0]))
