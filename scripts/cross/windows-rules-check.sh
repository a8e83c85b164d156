#!/usr/bin/env bash
# The window rules of the Windows desktop program under Wine (tests/wine/window_rules_wine.py),
# on an X server of its own with Wine drawing the frames.
#   windows-rules-check.sh BUILD WORK   BUILD has app/kurvix.exe; WORK keeps the Wine prefix,
#                                       the log and the screenshots
#   KURVIX_CHECK_COUNTS                 file that gets one line "PASSED FAILED"
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
work=$2
mkdir -p "$work"
work=$(realpath "$work")
log=$work/rules.log
: >"$log"
x86_64-w64-mingw32-gcc -municode -O2 -Wall -Wextra -o "$work/window_facts.exe" \
  "$root/tests/wine/window_facts.c" || { echo "windows-rules: cannot build window_facts"; exit 1; }
x86_64-w64-mingw32-gcc -municode -O2 -Wall -Wextra -o "$work/task_bar.exe" \
  "$root/tests/wine/task_bar.c" || { echo "windows-rules: cannot build task_bar"; exit 1; }

# shellcheck source=scripts/cross/wine-session.sh
source "$here/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$work/wine" "$log" || exit 1
rm -f "$work"/*.png
WINEPREFIX="$work/wine" python3 -u "$root/tests/wine/window_rules_wine.py" "$build/app/kurvix.exe" \
  "$work/window_facts.exe" "$work/task_bar.exe" "$work" | tee -a "$log"
status=${PIPESTATUS[0]}
held=$(sed -nE 's/^wine: ([0-9]+) rules hold, ([0-9]+) failed$/\1 \2/p' "$log")
[[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "${held:-0 1}" >>"$KURVIX_CHECK_COUNTS"
exit "$status"
