#!/usr/bin/env bash
# The page in the browser: built with emscripten, then driven in headless Chromium through the
# DevTools protocol and compared with kurvix-render: every scene of both scene tables pixel for
# pixel, the panels as a person uses them, no request but the page's own files, the single file
# and the offline copy (tests/web/page_test.py), all from the folder unpacked from
# kurvix-web-1.0.zip as a user gets it; and the size of the page's files.
set -euo pipefail
root=${KURVIX_ROOT:?}
"$root/scripts/install-deps.sh" packages emscripten nodejs chromium python3 python3-websocket \
  cmake ninja-build
[[ -x "$root/build/tools/kurvix-render" ]] ||
  cmake --build "$root/build" --target kurvix-render -j "${KURVIX_JOBS:-2}"
"$root/scripts/build-web.sh" -j "${KURVIX_JOBS:-2}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/log
"$root/packaging/web/package.sh" "$root/build-web/page" "$root/build-web"
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$root/build-web/kurvix-web-1.0.zip" "$work"
status=0
# Debian's python with Debian's websocket client, whatever python3 comes first on the PATH.
/usr/bin/python3 "$root/tests/web/page_test.py" "$work/kurvix-web-1.0" \
  "$root/build/tools/kurvix-render" "$root/tests/scenes/scenes.txt" \
  "$root/tests/scenes/conversions.txt" | tee "$log" || status=1
/usr/bin/python3 "$root/tests/web/page_size.py" "$root/build-web/page" | tee -a "$log" || status=1

# A test that stopped half way counts as one more failure.
if [[ -n "${KURVIX_CHECK_COUNTS:-}" ]]; then
  awk -v stopped="$status" '/^ok /{p++} /^FAIL /{f++}
    END{if (stopped && !f) f = 1; print p+0, f+0}' "$log" >>"$KURVIX_CHECK_COUNTS"
fi
grep -q '^ok ' "$log" || { echo "53-web: no check ran"; exit 1; }
exit "$status"
