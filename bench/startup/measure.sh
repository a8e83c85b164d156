#!/usr/bin/env bash
# Start-up time to the first painted grid and peak memory of the program against a bare Qt
# window with a menu bar, measured in the same run on a private Xvfb without a window manager
# (first_paint.py tells how).
#   measure.sh KURVIX_BINARY BARE_BINARY
#   KURVIX_STARTUP_RUNS   pairs of measured starts (first_paint.py's default: 101)
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 KURVIX_BINARY BARE_BINARY" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "measure.sh: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
server=
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes its display number to the file once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$server" 2>/dev/null || { echo "measure.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$work/display" ]] || { echo "measure.sh: Xvfb did not start in time" >&2; exit 1; }

export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export XDG_RUNTIME_DIR=$work
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
python3 "$here/first_paint.py" ${KURVIX_STARTUP_RUNS:+--runs "$KURVIX_STARTUP_RUNS"} "$1" "$2"
