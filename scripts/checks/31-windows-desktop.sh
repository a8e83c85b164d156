#!/usr/bin/env bash
# The desktop program for 64-bit Windows from the same sources: Qt built for MinGW-w64 (kept
# between runs, see scripts/cross/qt-mingw.sh), kurvix.exe and kurvix-render.exe with the
# engine, start-up and window tests under Wine; the installer, the portable zip and the MSI
# package (signed with a throwaway certificate), installed, started and uninstalled under Wine;
# and the window rules under Wine.
set -uo pipefail
root=$KURVIX_ROOT
dir=${KURVIX_CROSS_DIR:-$root/build-cross}
"$root/scripts/install-deps.sh" packages xvfb xdotool imagemagick python3 nsis zip unzip \
  fonts-wine wine64 python3-pefile wixl msitools osslsigncode openssl || exit 1
status=0
start=$SECONDS
"$root/scripts/cross.sh" mingw-desktop || status=1
build=$dir/mingw-desktop
if [[ -x $build/app/kurvix.exe ]]; then
  echo "windows-desktop: the installer, the zip and the MSI package"
  # Unsigned, the build says so; the packages checked are signed with a throwaway certificate,
  # as a release is with the real one.
  "$root/packaging/windows/package.sh" "$build" "$dir/windows-packages-unsigned" \
    >/dev/null 2>"$dir/logs/package-unsigned.log"
  if grep -q 'NOT SIGNED' "$dir/logs/package-unsigned.log"; then
    echo "windows-desktop: an unsigned build says so"
  else
    echo "windows-desktop: FAILED: an unsigned build does not say so"
    status=1
  fi
  signer=$dir/test-signer
  mkdir -p "$signer"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$signer/key.pem" \
    -out "$signer/cert.pem" -subj "/CN=Kurvix test signer (throwaway)/O=The Kurvix developers" \
    -addext extendedKeyUsage=codeSigning 2>>"$dir/logs/package-signed.log" ||
    { echo "windows-desktop: FAILED: no test certificate"; status=1; }
  export KURVIX_SIGN_CERT=$signer/cert.pem KURVIX_SIGN_KEY=$signer/key.pem
  made=()
  mapfile -t made < <("$root/packaging/windows/package.sh" "$build" "$dir/windows-packages" \
    2>>"$dir/logs/package-signed.log")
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
