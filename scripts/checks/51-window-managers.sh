#!/usr/bin/env bash
# The window rules under each window manager that starts under Xvfb: openbox (LXDE, LXQt),
# xfwm4 (Xfce), metacity (GNOME Flashback) and mutter (GNOME on X11), read from what each
# manager announces (tests/e2e/window_rules_e2e.py); and the end-to-end desktop test
# (tests/e2e/parabola_e2e.py) under xfwm4 besides openbox (ctest runs it there); under metacity
# and mutter its About box, opened with the mouse, is at times not centred (README, "Desktops
# tested"), so it does not run there.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
"$root/scripts/install-deps.sh" test || exit 1
"$root/scripts/install-deps.sh" packages xfwm4 metacity mutter dbus at-spi2-core python3-pyatspi \
  gir1.2-atspi-2.0 || exit 1
binary="$root/build/app/kurvix"
[[ -x "$binary" ]] || { echo "no program at $binary: build first (scripts/test.sh does)"; exit 1; }
passed=0
failed=0
run() {
  echo "-- $*"
  if /usr/bin/python3 "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}
for manager in openbox xfwm4 metacity mutter; do
  run "$root/tests/e2e/window_rules_e2e.py" "$binary" --window-manager "$manager"
done
run "$root/tests/e2e/parabola_e2e.py" "$binary" --window-manager xfwm4 \
  --screenshot "$(mktemp -d)/screenshot.png"
# The icon on every window under xfwm4 too (ctest checks it under openbox).
run "$root/tests/e2e/window_icon_e2e.py" "$binary" --window-manager xfwm4
[[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
echo "window managers: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
