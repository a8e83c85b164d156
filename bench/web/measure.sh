#!/usr/bin/env bash
# The page's size and its first frame: the files a browser loads, gzipped, and the single file
# (tests/web/page_size.py, budget 100 KB), and the first frame against a bare page with a canvas
# in the same headless Chromium (first_frame.py).
#   measure.sh [PAIRS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/install-deps.sh" packages chromium python3 python3-websocket
"$root/scripts/build-web.sh" >/dev/null
/usr/bin/python3 "$root/tests/web/page_size.py" "$root/build-web/page"
/usr/bin/python3 "$root/bench/web/first_frame.py" "$root/build-web/page" "${1:-41}"
