#!/usr/bin/env bash
# Makes what a Windows user downloads from a MinGW-w64 build of the desktop program: the
# installer (NSIS, 64-bit) and a portable zip with the same files.
#   package.sh BUILD OUT   BUILD has app/kurvix.exe, tools/kurvix-render.exe and
#                          tools/kurvix-worksheet.exe; writes
#                          OUT/kurvix-VERSION-setup.exe, OUT/kurvix-VERSION-windows-x86_64.zip
#                          and OUT/kurvix-VERSION-x64.msi, and prints their names
#   KURVIX_SIGN_CERT, KURVIX_SIGN_KEY   a code-signing certificate and its key (PEM or DER
#                          files): the programs, the uninstaller, the installer and the MSI
#                          package are signed with it (osslsigncode); without them the build
#                          says that nothing is signed
#   KURVIX_SIGN_PASS       the key's password, if it has one
#   KURVIX_SIGN_TIMESTAMP  a time-stamping server's URL, so that signatures outlive the
#                          certificate
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
mkdir -p "$2"
out=$(realpath "$2")
build=$(realpath "$build")
"$root/scripts/install-deps.sh" packages nsis zip binutils-mingw-w64-x86-64 fonts-liberation \
  fonts-dejavu-core wixl >&2

# Signs one file in place.
sign=()
if [[ -n ${KURVIX_SIGN_CERT:-} && -n ${KURVIX_SIGN_KEY:-} ]]; then
  "$root/scripts/install-deps.sh" packages osslsigncode >&2
  sign=(osslsigncode sign -certs "$KURVIX_SIGN_CERT" -key "$KURVIX_SIGN_KEY" -h sha256
        -n Kurvix -i https://kurvix.org/)
  [[ -n ${KURVIX_SIGN_PASS:-} ]] && sign+=(-pass "$KURVIX_SIGN_PASS")
  [[ -n ${KURVIX_SIGN_TIMESTAMP:-} ]] && sign+=(-ts "$KURVIX_SIGN_TIMESTAMP")
  echo "package.sh: signing with $KURVIX_SIGN_CERT" >&2
else
  echo "package.sh: NOT SIGNED: KURVIX_SIGN_CERT and KURVIX_SIGN_KEY are not set; Windows will" \
    "name no publisher for these programs" >&2
fi
sign_file() {
  [[ ${#sign[@]} -gt 0 ]] || return 0
  "${sign[@]}" -in "$1" -out "$1.signed" >&2 && mv "$1.signed" "$1"
}

version=$(sed -nE 's/^project\(Kurvix VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || { echo "package.sh: no version in CMakeLists.txt" >&2; exit 1; }
stage=$out/stage/Kurvix
rm -rf "$out/stage"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/kurvix.exe" "$build/app/kurvix.exe"
x86_64-w64-mingw32-strip -o "$stage/kurvix-render.exe" "$build/tools/kurvix-render.exe"
# The worksheet program, which kurvix-render.exe runs from its own folder, and the two fonts it
# reads from the fonts folder beside it, with their licence.
[[ -f $build/tools/kurvix-worksheet.exe ]] ||
  { echo "package.sh: no tools/kurvix-worksheet.exe in $build" >&2; exit 1; }
x86_64-w64-mingw32-strip -o "$stage/kurvix-worksheet.exe" "$build/tools/kurvix-worksheet.exe"
mkdir -p "$stage/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf "$stage/fonts/"
sed 's/$/\r/' /usr/share/doc/fonts-dejavu-core/copyright >"$stage/fonts/LICENSE.txt"
sign_file "$stage/kurvix.exe"
sign_file "$stage/kurvix-render.exe"
sign_file "$stage/kurvix-worksheet.exe"
# The licence's own text; the tree names it in every file's header.
if [[ -f $root/LICENSE ]]; then
  cp "$root/LICENSE" "$stage/LICENSE.txt"
else
  cp /usr/share/common-licenses/GPL-3 "$stage/LICENSE.txt"
fi
# The README for Windows, with Windows' line ends and this version's file names.
sed -e "s/VERSION/$version/g" -e 's/$/\r/' "$here/README.txt" >"$stage/README.txt"
# kurvix.exe carries Liberation Sans (packaging/windows/CMakeLists.txt): its licence goes with it.
cp /usr/share/doc/fonts-liberation/copyright "$stage/LICENSE-fonts.txt"

setup=$out/kurvix-$version-setup.exe
zip=$out/kurvix-$version-windows-x86_64.zip
msi=$out/kurvix-$version-x64.msi
rm -f "$setup" "$zip" "$msi"
nsis=(-DSTAGE="$stage" -DVERSION="$version" -DOUTFILE="$setup" -DICON="$build/packaging/windows/kurvix.ico")
# The uninstaller is written by the installer: makensis signs it on the way (%1 is its file).
if [[ ${#sign[@]} -gt 0 ]]; then
  printf '#!/usr/bin/env bash\n%s -in "$1" -out "$1.signed" >&2 && mv "$1.signed" "$1"\n' \
    "$(printf '%q ' "${sign[@]}")" >"$out/stage/sign-file"
  chmod +x "$out/stage/sign-file"
  nsis+=(-DSIGN_UNINSTALLER="$out/stage/sign-file")
fi
makensis -V2 "${nsis[@]}" "$here/kurvix.nsi" >&2
sign_file "$setup"
# The same files in a folder of their own, with fixed dates so that the same build gives the
# same bytes.
touch -d '2000-01-01 00:00:00 UTC' "$stage" "$stage"/* "$stage"/fonts/*
(cd "$out/stage" && zip -q -X -r "$zip" Kurvix)
# wixl takes the files by names relative to where it runs.
cp "$build/packaging/windows/kurvix.ico" "$out/stage/kurvix.ico"
(cd "$out/stage" && wixl -a x64 -D Version="$version" -D Stage=Kurvix -D Icon=kurvix.ico \
  -o "$msi" "$here/kurvix.wxs") >&2
sign_file "$msi"
rm -rf "$out/stage"
echo "$setup"
echo "$zip"
echo "$msi"
