#!/usr/bin/env bash
# The desktop program for 64-bit Windows from the same sources: Qt built for MinGW-w64 (kept
# between runs, see scripts/cross/qt-mingw.sh), kurvix.exe and kurvix-render.exe with the
# engine, start-up and window tests under Wine; the installer and the portable zip, installed,
# started and uninstalled under Wine; and the window rules under Wine.
set -uo pipefail
root=$KURVIX_ROOT
dir=${KURVIX_CROSS_DIR:-$root/build-cross}
"$root/scripts/install-deps.sh" packages xvfb xdotool imagemagick python3 nsis zip unzip \
  fonts-wine wine64 python3-pefile wixl msitools || exit 1
status=0
start=$SECONDS
"$root/scripts/cross.sh" mingw-desktop || status=1
build=$dir/mingw-desktop
if [[ -x $build/app/kurvix.exe ]]; then
  echo "windows-desktop: the installer, the zip and the MSI package"
  made=()
  mapfile -t made < <("$root/packaging/windows/package.sh" "$build" "$dir/windows-packages")
  if [[ ${#made[@]} -eq 3 ]]; then
    "$root/scripts/cross/windows-install-check.sh" "${made[@]}" "$dir/windows-install" ||
      status=1
  else
    echo "windows-desktop: FAILED: packaging"
    status=1
  fi
  "$root/scripts/cross/windows-rules-check.sh" "$build" "$dir/windows-rules" || status=1
else
  echo "windows-desktop: FAILED: no kurvix.exe"
  status=1
fi
echo "windows-desktop: done in $((SECONDS - start)) s"
exit $status
