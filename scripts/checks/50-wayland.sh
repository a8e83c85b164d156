#!/usr/bin/env bash
# The program on a Wayland session: a headless weston with XWayland
# (tests/e2e/wayland_e2e.py): XWayland by default with its first window places, and as a
# Wayland client when chosen or when there is no X display.
set -euo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
"$root/scripts/install-deps.sh" test
"$root/scripts/install-deps.sh" packages weston xwayland qt6-wayland at-spi2-core dbus \
  python3-pyatspi gir1.2-atspi-2.0
binary="$root/build/app/kurvix"
[[ -x "$binary" ]] || { echo "no program at $binary: build first (scripts/test.sh does)"; exit 1; }
/usr/bin/python3 "$root/tests/e2e/wayland_e2e.py" "$binary"
