#!/usr/bin/env bash
# Makes what a Windows user downloads from a MinGW-w64 build of the desktop program: the
# installer (NSIS, 64-bit) and a portable zip with the same files.
#   package.sh BUILD OUT   BUILD has app/kurvix.exe and tools/kurvix-render.exe; writes
#                          OUT/kurvix-VERSION-setup.exe, OUT/kurvix-VERSION-windows-x86_64.zip
#                          and OUT/kurvix-VERSION-x64.msi, and prints their names
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
mkdir -p "$2"
out=$(realpath "$2")
build=$(realpath "$build")
"$root/scripts/install-deps.sh" packages nsis zip binutils-mingw-w64-x86-64 fonts-liberation \
  wixl >&2

version=$(sed -nE 's/^project\(Kurvix VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || { echo "package.sh: no version in CMakeLists.txt" >&2; exit 1; }
stage=$out/stage/Kurvix
rm -rf "$out/stage"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/kurvix.exe" "$build/app/kurvix.exe"
x86_64-w64-mingw32-strip -o "$stage/kurvix-render.exe" "$build/tools/kurvix-render.exe"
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
makensis -V2 -DSTAGE="$stage" -DVERSION="$version" -DOUTFILE="$setup" \
  -DICON="$build/packaging/windows/kurvix.ico" "$here/kurvix.nsi" >&2
# The same files in a folder of their own, with fixed dates so that the same build gives the
# same bytes.
touch -d '2000-01-01 00:00:00 UTC' "$stage" "$stage"/*
(cd "$out/stage" && zip -q -X -r "$zip" Kurvix)
# wixl takes the files by names relative to where it runs.
cp "$build/packaging/windows/kurvix.ico" "$out/stage/kurvix.ico"
(cd "$out/stage" && wixl -a x64 -D Version="$version" -D Stage=Kurvix -D Icon=kurvix.ico \
  -o "$msi" "$here/kurvix.wxs") >&2
rm -rf "$out/stage"
echo "$setup"
echo "$zip"
echo "$msi"
