#!/usr/bin/env bash
# The program read and driven through AT-SPI, as a screen reader does, on a private D-Bus
# session under Xvfb (tests/e2e/screen_reader_e2e.py).
set -euo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
"$root/scripts/install-deps.sh" test
"$root/scripts/install-deps.sh" packages at-spi2-core dbus python3-pyatspi gir1.2-atspi-2.0
binary="$root/build/app/kurvix"
[[ -x "$binary" ]] || { echo "no program at $binary: build first (scripts/test.sh does)"; exit 1; }
/usr/bin/python3 "$root/tests/e2e/screen_reader_e2e.py" "$binary"
