#!/usr/bin/env bash
# The window rules (tests/e2e/window_rules_e2e.py, read from what each manager announces) and the
# end-to-end desktop test (tests/e2e/parabola_e2e.py, frames measured on the screen) under each
# window manager that starts under Xvfb: openbox (LXDE, LXQt), xfwm4 (Xfce), metacity (GNOME
# Flashback), mutter (GNOME on X11, and GNOME on Wayland for XWayland windows) and kwin_x11
# (KDE Plasma on X11) with its own frame style; under each of them too, every window shown
# again ten times by each way the program hides and shows it, back where it was left
# (tests/e2e/window_places_e2e.py); and, under openbox, the repaint at the screen's corner
# (tests/e2e/corner_repaint_e2e.py). A manager whose packages cannot be installed fails its
# runs, saying so.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
"$root/scripts/install-deps.sh" test || exit 1
"$root/scripts/install-deps.sh" packages dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 ||
  exit 1
binary="$root/build/app/kurvix"
[[ -x "$binary" ]] || { echo "no program at $binary: build first (scripts/test.sh does)"; exit 1; }
# The managers and their packages, from the desktop's own table (tests/e2e/xdesktop.py).
declare -A packages=()
managers=()
while read -r manager names; do
  managers+=("$manager")
  packages[$manager]=$names
done < <(/usr/bin/python3 "$root/tests/e2e/xdesktop.py")
[[ ${#managers[@]} -gt 0 ]] || { echo "FAILED: no window manager in tests/e2e/xdesktop.py"; exit 1; }
passed=0
failed=0
run() {
  echo "-- $*"
  if /usr/bin/python3 "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}
shots=$(mktemp -d)
for manager in "${managers[@]}"; do
  # shellcheck disable=SC2086 # a list of package names
  if ! "$root/scripts/install-deps.sh" packages ${packages[$manager]}; then
    echo "FAILED: $manager cannot be installed (${packages[$manager]}): its runs fail"
    failed=$((failed + 4))
    continue
  fi
  run "$root/tests/e2e/window_rules_e2e.py" "$binary" --window-manager "$manager"
  # The About box opened by keys as well (the runs above open it by its accessible action and
  # with the mouse).
  run "$root/tests/e2e/window_rules_e2e.py" "$binary" --window-manager "$manager" \
    --about-by keyboard
  run "$root/tests/e2e/parabola_e2e.py" "$binary" --window-manager "$manager" \
    --screenshot "$shots/$manager.png"
  run "$root/tests/e2e/window_places_e2e.py" "$binary" --window-manager "$manager"
done
# The icon on every window under xfwm4 too (ctest checks it under openbox).
run "$root/tests/e2e/window_icon_e2e.py" "$binary" --window-manager xfwm4
rm -rf "$shots"
# The plot at the screen's corner keeps the marks of "Draw" when the info window is hidden and
# shown far from it: under openbox a momentary report of the window's place at the corner was
# once taken as an area it uncovered, about one round in fifteen; sixty rounds catch that.
run "$root/tests/e2e/corner_repaint_e2e.py" "$binary" --window-manager openbox --rounds 60
[[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
echo "window managers: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
