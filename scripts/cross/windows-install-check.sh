#!/usr/bin/env bash
# Goes through the Windows installer's pages under Wine and installs it silently, starts the
# installed program from the Start-menu entry as the shell does (no console window, one
# task-bar entry), reads back what the programs and the uninstall entry say of themselves,
# compares a window drawn with Wine's fonts only with it drawn with the system's Liberation
# Sans, uninstalls it as a deployment script does and looks that nothing is left; then runs the
# portable zip's programs, unpacked anywhere; then installs the MSI package over an older
# version, starts the program from it and removes it.
#   windows-install-check.sh SETUP ZIP MSI WORK   WORK keeps the Wine prefix, logs, screenshots
#   KURVIX_SIGN_CERT     when set, the certificate the packages were signed with: every program,
#                        the installer, the uninstaller and the MSI package must carry a
#                        signature that verifies against it
#   KURVIX_CHECK_COUNTS  file that gets one line "PASSED FAILED"
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1")
zip=$(realpath "$2")
msi=$(realpath "$3")
mkdir -p "$4"
work=$(realpath "$4")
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

# What installers and uninstallers of a run broken off before left in Temp.
find "$drive_c/users" -maxdepth 5 \( -path '*/Temp/~nsu*' -o -path '*/Temp/nso*' \) -prune -exec rm -rf {} + 2>/dev/null

# The installer is an NSIS one: /S installs without asking; it returns when done. Its pages,
# as a person goes through them with the keyboard: the licence, the parts (the desktop shortcut
# among them, not chosen), the folder, the files, and the last page, whose "Run Kurvix" starts
# the program.
setup_caption="Kurvix $(sed -nE 's/^project\(Kurvix VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt") Setup "
page_texts() {
  wine_run "$work/task_bar.exe" --texts "$setup_caption" 2>>"$log" | tr -d '\r'
}
page_shows() {  # page_shows TEXT: waits for the installer's page with that text
  local _
  for _ in $(seq 100); do
    page_texts | grep -qF -- "$1" && return 0
    sleep 0.3
  done
  echo "no page with \"$1\"; the last one: $(page_texts | tr '\n' '|')"
  return 1
}
interactive_install() {
  wine_run "$setup" >>"$log" 2>&1 &
  local installer=$! ok=0 step
  for step in "License Agreement" "Choose Components" "Destination Folder" "Run Kurvix"; do
    page_shows "$step" || { ok=1; break; }
    echo "the installer shows \"$step\""
    xdotool key --clearmodifiers Return
  done
  if [[ $ok -ne 0 ]]; then
    wine_run taskkill /f /im "$(basename "$setup")" >>"$log" 2>&1
    kill "$installer"
    return 1
  fi
  wait "$installer"
  # "Run Kurvix" was ticked: the program is on the screen.
  timeout 60 xdotool search --sync --onlyvisible --name '^Kurvix$' >/dev/null ||
    { echo "Kurvix did not start"; return 1; }
  sleep 1
  xdotool key --clearmodifiers alt+F4
  local _
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Kurvix$' >/dev/null || return 0
    sleep 0.3
  done
  echo "Kurvix did not end"
  return 1
}
check "the installer's pages: licence, parts, folder, \"Run Kurvix\"" interactive_install
check "the installer runs silently, with a desktop shortcut" wine_run "$setup" /S /DESKTOPSHORTCUT
check "a desktop shortcut" test -f "$drive_c/users/Public/Desktop/Kurvix.lnk"
installed_files=(kurvix.exe kurvix-render.exe kurvix-worksheet.exe LICENSE.txt LICENSE-fonts.txt
                 README.txt fonts/DejaVuSerif.ttf fonts/DejaVuSerif-Bold.ttf fonts/LICENSE.txt)
for file in "${installed_files[@]}" uninstall.exe; do
  check "$file installed" test -f "$dir/$file"
done
check "a Start-menu entry" test -f "$link"
# Signed with the certificate named, every one of them.
signed() {
  osslsigncode verify -CAfile "$KURVIX_SIGN_CERT" -in "$1" >"$work/verify.txt" 2>&1
  local status=$?
  grep -E 'Subject|verification|Failed' "$work/verify.txt"
  [[ $status -eq 0 ]] && grep -q 'Signature verification: ok' "$work/verify.txt"
}
if [[ -n ${KURVIX_SIGN_CERT:-} ]]; then
  for program in "$setup" "$msi" "$dir/kurvix.exe" "$dir/kurvix-render.exe" \
      "$dir/kurvix-worksheet.exe" "$dir/uninstall.exe"; do
    check "$(basename "$program") is signed" signed "$program"
  done
fi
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
for program in kurvix.exe kurvix-render.exe kurvix-worksheet.exe; do
  check "the version information of $program" version_information "$dir/$program"
done

target=$(python3 "$here/lnk-target.py" "$link" 2>>"$log")
check "the Start-menu entry starts kurvix.exe ($target)" \
  test "$target" = 'C:\Program Files\Kurvix\kurvix.exe'
check "an uninstall entry" wine_run reg query "$key" /v UninstallString
entry_value() {  # entry_value NAME PATTERN
  wine_run reg query "$key" /v "$1" | tr -d '\r' | tee -a "$log" |
    grep -Eq "^ +$1 +REG_[A-Z]+ +$2\$"
}
check "the uninstall entry names the publisher" entry_value Publisher 'The Kurvix developers'
check "the uninstall entry has the program's size" entry_value EstimatedSize '0x[0-9a-f]*[1-9a-f][0-9a-f]*'
check "the uninstall entry has the program's page" entry_value URLInfoAbout 'https://kurvix\.org/'
check "the uninstall entry has the program's icon" entry_value DisplayIcon '.*\\kurvix\.exe,0'
# The installer shows the program's icon: among its icons are the program's own.
same_icon() {
  /usr/bin/python3 "$here/pe-icons.py" "$1" | sort >"$work/icons-1.txt"
  /usr/bin/python3 "$here/pe-icons.py" "$2" | sort >"$work/icons-2.txt"
  [[ -n $(comm -12 "$work/icons-1.txt" "$work/icons-2.txt") ]]
}
check "the installer has the program's icon" same_icon "$setup" "$dir/kurvix.exe"
check "the version information of the installer" version_information "$setup"
# The README for Windows: Windows' line ends, and every file it names that comes with the
# program is in the folder (the downloads, kurvix-VERSION-*, are named as such).
readme_for_windows() {
  local readme=$dir/README.txt name
  [[ -s $readme ]] || return 1
  if grep -qv $'\r$' "$readme"; then echo "README.txt has lines without CR LF"; return 1; fi
  if grep -Eq '\]\(|\.md\b|apt-get|sudo' "$readme"; then echo "README.txt is not for Windows"; return 1; fi
  for name in $(grep -oE '[A-Za-z0-9_.-]+\.(txt|exe)\b' "$readme" | sed 's/^\.*//' | sort -u); do
    [[ $name == kurvix-"$version"-* || $name == cmd.exe ]] && continue
    [[ -f $dir/$name ]] || { echo "README.txt names $name, which is not installed"; return 1; }
  done
}
check "README.txt is written for Windows and names only installed files" readme_for_windows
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

# A worksheet from the installed folder: kurvix-render.exe hands it to kurvix-worksheet.exe
# beside it, which sets the text in the fonts beside it; the files are the very bytes the Linux
# build writes for the same command.
native=${KURVIX_NATIVE_RENDER:-$root/build/tools/kurvix-render}
# shellcheck disable=SC2054  # the commas are the option's
sheet=(--figure fracparabola --field 1 --field -1 --field -3 --field 2 --field 1 --field 2
       --mark roots,vertex --style worksheet --dpi 150)
same_worksheet() {  # same_worksheet KURVIX-RENDER.EXE FOLDER NAME
  local program=$1 folder=$2 name=$3 extension
  rm -f "$work/$name".* "$folder/$name".*
  (cd "$work" && "$native" "${sheet[@]}" --pdf "$name.pdf" --png "$name.png") || return 1
  (cd "$folder" && wine_run "$program" "${sheet[@]}" --pdf "$name.pdf" --png "$name.png") ||
    return 1
  for extension in pdf png; do
    cmp "$work/$name.$extension" "$folder/$name.$extension" || return 1
  done
}
mkdir -p "$drive_c/users/Public/sheets"
check "the installed kurvix-render writes a worksheet, the same PDF and PNG as on Linux" \
  same_worksheet "$dir/kurvix-render.exe" "$drive_c/users/Public/sheets" worksheet-installed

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

nsis_leftovers() {
  find "$drive_c/users" -maxdepth 5 -path '*/Temp/~nsu*' 2>/dev/null | grep .
}
# What a deployment script runs: the uninstall entry's QuietUninstallString, from a batch file.
# It returns once the program is gone; the uninstaller and the folder follow in a moment.
quiet_uninstall() {
  local command
  command=$(wine_run reg query "$key" /v QuietUninstallString | tr -d '\r' |
    sed -nE 's/^ +QuietUninstallString +REG_SZ +(.*)$/\1/p')
  [[ -n $command ]] || { echo "no QuietUninstallString"; return 1; }
  echo "$command"
  printf '@%s\r\n' "$command" >"$drive_c/quiet-uninstall.cmd"
  wine_run cmd /c 'C:\quiet-uninstall.cmd'
}
program_gone() {
  local left
  left=$(find "$dir" -type f ! -name uninstall.exe 2>/dev/null)
  [[ -z $left ]] || { echo "left: $left"; return 1; }
}
gone_in_a_while() {
  local _
  for _ in $(seq 100); do
    [[ ! -e $dir ]] && ! nsis_leftovers >/dev/null && return 0
    sleep 0.2
  done
  echo "left: $(ls "$dir" 2>&1) $(nsis_leftovers)"
  return 1
}
check "the uninstall entry's QuietUninstallString runs" quiet_uninstall
check "the program is gone when it returns" program_gone
check "the Start-menu entry is gone" test ! -e "$link"
check "the desktop shortcut is gone" test ! -e "$drive_c/users/Public/Desktop/Kurvix.lnk"
no_key() { ! wine_run reg query "$key"; }
check "the uninstall entry is gone" no_key
check "the uninstaller and the folder go, and nothing is left in Temp" gone_in_a_while

# uninstall.exe /S by itself goes on from a copy in Temp after it returns; that copy goes too.
check "the installer runs silently again" wine_run "$setup" /S
check "uninstall.exe /S runs" wine_run "$dir/uninstall.exe" /S
check "after uninstall.exe /S the folder and the copy in Temp go" gone_in_a_while

# The zip: the same programs, run from wherever it is unpacked.
rm -rf "$drive_c/portable"
check "the zip unpacks" unzip -q "$zip" -d "$drive_c/portable"
check "the portable program starts and ends" \
  run_desktop "$drive_c/portable/Kurvix/kurvix.exe" "$work/portable.png"
check "the portable kurvix-render prints its scene" \
  wine_run "$drive_c/portable/Kurvix/kurvix-render.exe" --figure ellipse --field 3 --field 2 --ops
check "the portable kurvix-render writes a worksheet, the same PDF and PNG as on Linux" \
  same_worksheet "$drive_c/portable/Kurvix/kurvix-render.exe" "$drive_c/portable" worksheet-portable

# The MSI package, as a management service deploys it: over an older version (made here from
# the same files), started from its Start-menu entry, then removed. msiexec returns when done.
rm -rf "$work/msi-old"
mkdir -p "$work/msi-old"
unzip -q "$zip" -d "$work/msi-old"
(cd "$work/msi-old" && msiinfo extract "$msi" Icon.kurvix.ico >kurvix.ico &&
  wixl -a x64 -D Version=0.1 -D Stage=Kurvix -D Icon=kurvix.ico -o kurvix-0.1-x64.msi \
    "$root/packaging/windows/kurvix.wxs") >>"$log" 2>&1
msi_entries() {  # the uninstall entries named Kurvix, one "version publisher" line each
  local entry
  for entry in $(wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' |
      tr -d '\r' | grep '\\{'); do
    wine_run reg query "$entry" | tr -d '\r' >"$work/entry.txt"
    grep -Eq '^ +DisplayName +REG_SZ +Kurvix$' "$work/entry.txt" || continue
    cp "$work/entry.txt" "$work/msi-entry.txt"
    sed -nE 's/^ +DisplayVersion +REG_SZ +(.*)$/\1/p' "$work/entry.txt"
  done
}
windows_path() { echo "Z:${1//\//\\}"; }
msi_version_is() { [[ $(msi_entries) == "$1" ]]; }
prints_nothing() { [[ -z $("$@") ]]; }
check "an older MSI package installs silently" \
  wine_run msiexec /i "$(windows_path "$work/msi-old/kurvix-0.1-x64.msi")" /qn
check "the older version is installed" msi_version_is 0.1
check "the MSI package installs silently over it" wine_run msiexec /i "$(windows_path "$msi")" /qn
msi_files() {
  local file
  for file in "${installed_files[@]}"; do
    [[ -f $dir/$file ]] || { echo "no $file"; return 1; }
  done
}
check "the MSI package's files are there when msiexec returns" msi_files
check "the MSI package's kurvix-render writes a worksheet, the same PDF and PNG as on Linux" \
  same_worksheet "$dir/kurvix-render.exe" "$drive_c/users/Public/sheets" worksheet-msi
check "the MSI package replaced the older version in place" msi_version_is "$version"
msi_entry_has() {  # msi_entry_has NAME PATTERN
  grep -Eq "^ +$1 +REG_[A-Z_]+ +$2\$" "$work/msi-entry.txt"
}
check "its uninstall entry names the publisher" msi_entry_has Publisher 'The Kurvix developers'
check "its uninstall entry has the help link" msi_entry_has HelpLink 'https://kurvix\.org/'
check "its uninstall entry has the program's page" msi_entry_has URLInfoAbout 'https://kurvix\.org/'
product_icon() {
  wine_run reg query 'HKLM\Software\Classes\Installer\Products' /s | tr -d '\r' |
    grep -Eq '^ +ProductIcon +REG_SZ +.*\\kurvix\.ico$'
}
check "the package gives the uninstall entry the program's icon" product_icon
# The size: Windows Installer counts it from the files; Wine writes 0 there, so the files'
# sizes in the package are what is checked.
package_size() {
  msiinfo export "$msi" File | tr -d '\r' | awk -F'\t' 'NR > 3 { sum += $4 } END { exit !(sum > 1000000) }'
}
check "the package knows the program's size" package_size
# With ALLUSERS=1 the entry is every user's; Wine puts it in the installing user's menu.
msi_link() {
  find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs \
    -maxdepth 1 -name Kurvix.lnk 2>/dev/null | head -n 1
}
msi_shortcut=$(msi_link)
check "the MSI package's Start-menu entry starts kurvix.exe" \
  test "$(python3 "$here/lnk-target.py" "$msi_shortcut" 2>>"$log")" = 'C:\Program Files\Kurvix\kurvix.exe'
check "the program starts from it, alone on the task bar, and ends" run_desktop \
  "$(wine_run winepath -w "$msi_shortcut" 2>>"$log" | tr -d '\r')" "$work/msi.png"
check "msiexec /x removes the package silently" wine_run msiexec /x "$(windows_path "$msi")" /qn
check "the program's folder is gone when msiexec returns" test ! -e "$dir"
check "the MSI package's Start-menu entry is gone" prints_nothing msi_link
check "its uninstall entry is gone" prints_nothing msi_entries
no_installer_key() { ! wine_run reg query 'HKLM\Software\Kurvix'; }
check "nothing of it is left in the registry" no_installer_key

echo "windows-install: $passed passed, $failed failed"
[[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
[[ $failed -eq 0 ]]
