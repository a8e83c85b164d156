#!/usr/bin/env bash
# Installs the Windows installer silently under Wine, starts the installed program from the
# Start-menu entry as the shell does (no console window, one task-bar entry), uninstalls it and
# looks that nothing is left; then does the same with the portable zip's programs, unpacked
# anywhere.
#   windows-install-check.sh SETUP ZIP WORK   WORK keeps the Wine prefix, logs and screenshots
#   KURVIX_CHECK_COUNTS                      file that gets one line "PASSED FAILED"
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1")
zip=$(realpath "$2")
mkdir -p "$3"
work=$(realpath "$3")
log=$work/install.log
: >"$log"
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >>"$log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "windows-install: FAILED: $what (see $log)"
  fi
}

root=$(cd "$here/../.." && pwd)
x86_64-w64-mingw32-gcc -municode -O2 -Wall -Wextra -o "$work/task_bar.exe" \
  "$root/tests/wine/task_bar.c" || { echo "windows-install: cannot build task_bar"; exit 1; }

# shellcheck source=scripts/cross/wine-session.sh
source "$here/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$work/wine" "$log" || exit 1
drive_c=$work/wine/drive_c
dir="$drive_c/Program Files/Kurvix"
link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kurvix.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kurvix'

# The windows the task bar shows a button for, one "class<TAB>caption" line each.
task_bar() {
  wine_run "$work/task_bar.exe" >"$work/task-bar.txt" 2>>"$log"
  tr -d '\r' <"$work/task-bar.txt"
}

# Starts a Windows program of the desktop (a program, or a shell link the way the Start menu
# starts it), waits for its main window, takes its picture, looks that the task bar has one
# button for it, "Kurvix", and no console window, and closes it as a person would (Alt+F4): the
# program must end by itself.
run_desktop() {  # run_desktop PROGRAM|LINK SCREENSHOT
  if [[ $1 == *.lnk ]]; then
    wine_run start /wait "$1" >>"$log" 2>&1 &
  else
    wine_run "$1" >>"$log" 2>&1 &
  fi
  local program=$! window entries
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kurvix$' | head -n 1)
  [[ -n $window ]] || { echo "no window named Kurvix"; kill "$program"; return 1; }
  # Its first painting is done once the event queue is empty; a second search waits for that.
  xdotool search --sync --onlyvisible --name '^Kurvix$' >/dev/null
  # A console window would come with the program, not after it.
  sleep 1
  import -window root "$2"
  entries=$(task_bar)
  echo "the task bar: ${entries//$'\n'/, }"
  [[ $entries == $'Qt'*$'\tKurvix' && $entries != *$'\n'* ]] ||
    { echo "not one task-bar entry Kurvix: $entries"; xdotool key --clearmodifiers alt+F4; return 1; }
  # The new main window is the one in front, with the keyboard.
  xdotool key --clearmodifiers alt+F4
  timeout 60 tail --pid="$program" -f /dev/null ||
    { echo "the program did not end"; kill "$program"; return 1; }
  wait "$program"
}

# The installer is an NSIS one: /S installs without asking; it returns when done.
check "the installer runs silently" wine_run "$setup" /S
for file in kurvix.exe kurvix-render.exe LICENSE.txt LICENSE-fonts.txt README.md uninstall.exe; do
  check "$file installed" test -f "$dir/$file"
done
check "a Start-menu entry" test -f "$link"
# Every program says what it is: product, version, publisher, description and licence.
version=$(sed -nE 's/^project\(Kurvix VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
version_information() {  # version_information PROGRAM
  /usr/bin/python3 "$here/pe-version.py" "$1" >"$work/version.txt" || return 1
  cat "$work/version.txt"
  grep -qx 'ProductName=Kurvix' "$work/version.txt" &&
    grep -qx "ProductVersion=$version" "$work/version.txt" &&
    grep -qx 'CompanyName=The Kurvix developers' "$work/version.txt" &&
    grep -Eq '^FileDescription=.+' "$work/version.txt" &&
    grep -Eq '^LegalCopyright=.*GPL-3\.0-or-later' "$work/version.txt"
}
for program in kurvix.exe kurvix-render.exe; do
  check "the version information of $program" version_information "$dir/$program"
done

target=$(python3 "$here/lnk-target.py" "$link" 2>>"$log")
check "the Start-menu entry starts kurvix.exe ($target)" \
  test "$target" = 'C:\Program Files\Kurvix\kurvix.exe'
check "an uninstall entry" wine_run reg query "$key" /v UninstallString
check "the installed program starts from the Start-menu entry, alone on the task bar, and ends" \
  run_desktop 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kurvix.lnk' \
  "$work/installed.png"
gui_program() {
  x86_64-w64-mingw32-objdump -p "$1" | grep -E '^Subsystem[[:space:]]+00000002'
}
check "kurvix.exe is a GUI program" gui_program "$dir/kurvix.exe"
# --help and --version without Qt: into a redirected output, and in the console a person types
# the command at; on Windows the help names no X11 or Wayland options.
answers() {  # answers OUTPUT FIRST-LINE
  tr -d '\r' <"$1" | tee -a "$log" | head -n 1 | grep -qx -- "$2" &&
    ! grep -Eq 'xcb|wayland|-display' "$1"
}
wine_run "$dir/kurvix.exe" --help >"$work/help.txt" 2>>"$log"
check "kurvix.exe --help prints the help into a redirected output" \
  answers "$work/help.txt" 'Usage: kurvix \[QT-OPTION\]\.\.\.'
wine_run "$work/task_bar.exe" --console 'C:\Program Files\Kurvix\kurvix.exe' --version \
  >"$work/console.txt" 2>>"$log"
check "kurvix.exe --version prints in the console it is started from" \
  answers "$work/console.txt" 'kurvix (Kurvix) [0-9.]*'
check "the installed kurvix-render writes a PNG file" \
  wine_run "$dir/kurvix-render.exe" --figure parabola --field 1 --field -3 --field 2 \
  --size 320x240 --png 'C:\users\Public\parabola.png'
check "the PNG file is there" test -s "$drive_c/users/Public/parabola.png"

# The faces the windows are designed for come with the program: with Wine's and the prefix's
# fonts only (fontconfig shows Wine none of this machine's, and the prefix has no Liberation
# font), "Parabel" looks exactly as it does with Liberation Sans on the system.
parabel_picture() {  # parabel_picture OUT
  wine_run "$dir/kurvix.exe" >>"$log" 2>&1 &
  local program=$! main entry
  main=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kurvix$' | head -n 1)
  [[ -n $main ]] || { kill "$program"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$main")"
  # A click on its caption, then Function > Normal > Parabel from the keyboard.
  xdotool mousemove $((X + WIDTH / 4)) $((Y + 8)) click 1
  sleep 0.5
  local key
  for key in alt Right Down Right Return; do
    xdotool key --clearmodifiers "$key"
    sleep 0.3
  done
  entry=$(timeout 30 xdotool search --sync --onlyvisible --name '^Parabel$' | head -n 1)
  sleep 1
  [[ -n $entry ]] && import -window "$entry" "$1"
  # "Parabel" closes, then the main window, which ends the program.
  xdotool key --clearmodifiers alt+F4
  sleep 0.5
  xdotool mousemove $((X + WIDTH / 4)) $((Y + 8)) click 1
  sleep 0.5
  xdotool key --clearmodifiers alt+F4
  timeout 60 tail --pid="$program" -f /dev/null || kill "$program"
  [[ -s $1 ]]
}
no_liberation_in_prefix() {
  ! find "$drive_c/windows/Fonts" -iname '*liberation*' | grep -q .
}
same_pictures() {
  [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]
}
printf '%s\n' '<?xml version="1.0"?>' '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">' \
  '<fontconfig></fontconfig>' >"$work/no-fonts.conf"
check "no Liberation font in the prefix" no_liberation_in_prefix
check "\"Parabel\" with the system's Liberation Sans" parabel_picture "$work/parabel-system.png"
# Wine keeps the system's fonts it once found in the registry (by their paths on Z:) and loads
# them from there again: those entries go too.
forget_system_fonts() {
  local fonts='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts' name
  {
    printf 'REGEDIT4\r\n\r\n[%s]\r\n' "$fonts"
    wine_run reg query "${fonts/HKEY_LOCAL_MACHINE/HKLM}" | tr -d '\r' |
      sed -nE 's/^    (.*[^ ]) +REG_SZ +Z:\\.*/\1/p' | while read -r name; do
      printf '"%s"=-\r\n' "$name"
    done
    printf '[-HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\External Fonts]\r\n'
    printf '[-HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Cache]\r\n'
  } >"$work/forget-fonts.reg"
  wine_run regedit /s "Z:${work//\//\\}\\forget-fonts.reg"
}
FONTCONFIG_FILE=$work/no-fonts.conf check "Wine forgets this machine's fonts" forget_system_fonts
FONTCONFIG_FILE=$work/no-fonts.conf check "\"Parabel\" with Wine's fonts only" \
  parabel_picture "$work/parabel-carried.png"
check "\"Parabel\" is drawn in the faces it is designed for, carried by the program" \
  same_pictures "$work/parabel-system.png" "$work/parabel-carried.png"

check "the uninstaller runs silently" wine_run "$dir/uninstall.exe" /S
# The uninstaller goes on from a copy of itself in the temporary folder: wait for its end, which
# takes the folder away (or, failing, for a minute).
for _ in $(seq 300); do
  [[ -e $dir ]] || break
  sleep 0.2
done
check "the program's folder is gone" test ! -e "$dir"
check "the Start-menu entry is gone" test ! -e "$link"
no_key() { ! wine_run reg query "$key"; }
check "the uninstall entry is gone" no_key

# The zip: the same programs, run from wherever it is unpacked.
rm -rf "$drive_c/portable"
check "the zip unpacks" unzip -q "$zip" -d "$drive_c/portable"
check "the portable program starts and ends" \
  run_desktop "$drive_c/portable/Kurvix/kurvix.exe" "$work/portable.png"
check "the portable kurvix-render prints its scene" \
  wine_run "$drive_c/portable/Kurvix/kurvix-render.exe" --figure ellipse --field 3 --field 2 --ops

echo "windows-install: $passed passed, $failed failed"
[[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
[[ $failed -eq 0 ]]
