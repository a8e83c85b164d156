#!/usr/bin/env bash
# Builds the worksheet's drawing and text libraries for another system, static, from Debian's
# own source packages (Debian's patches applied): zlib, libpng, pixman, FreeType, HarfBuzz and
# Cairo (image, PDF, SVG and PNG surfaces, FreeType fonts; no fontconfig), the very sources of
# the Linux packages, compiled so that the worksheets come out the same byte for byte as on
# x86-64 Linux. The result is kept outside the tree, so that every clone and every run on this
# machine reuses it; it is keyed by the target, the source versions and the recipe below.
#   text-libs.sh TARGET     mingw (64-bit Windows, MinGW-w64) or arm64 (64-bit arm Linux);
#                           builds (or finds) them and prints their prefix on the last line
#   KURVIX_TEXT_LIBS_CACHE  where they are kept (default /var/cache/kurvix/text-libs, else
#                           $XDG_CACHE_HOME/kurvix/text-libs when that is not writable)
#   KURVIX_JOBS             parallel jobs (default: the number of processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${KURVIX_JOBS:-$(nproc)}
# Raise when the options below change, so that a kept build is made again.
recipe=1
target=${1:-}
packages=(zlib libpng1.6 pixman freetype harfbuzz cairo)

say() { echo "text-libs: $*" >&2; }
fail() { echo "text-libs: $*" >&2; exit 1; }

case $target in
  mingw) host=x86_64-w64-mingw32 compilers=g++-mingw-w64-x86-64 ;;
  arm64) host=aarch64-linux-gnu compilers=g++-aarch64-linux-gnu ;;
  *) fail "usage: text-libs.sh mingw|arm64" ;;
esac
# Nothing fuses a multiplication and an addition into one rounding, as GCC does on arm64 by
# default (x86-64 has no such instruction in its base set): Cairo turns a glyph's quadratic
# pieces into cubic ones in floating point and cuts the result to its fixed point, where one
# rounding less moves a control point of the SVG by 1/256.
flags="-O2 -ffp-contract=off"
toolchain=$root/cmake/toolchains/$host.cmake

"$root/scripts/install-deps.sh" packages "$compilers" cmake ninja-build dpkg-dev pkg-config make \
  patch >&2 || fail "cannot install the tools"

cache=${KURVIX_TEXT_LIBS_CACHE:-}
if [[ -z $cache ]]; then
  cache=/var/cache/kurvix/text-libs
  mkdir -p "$cache" 2>/dev/null && [[ -w $cache ]] ||
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/kurvix/text-libs
fi
mkdir -p "$cache"
log=$cache/build.log
# shellcheck source=scripts/cross/debian-source.sh
source "$root/scripts/cross/debian-source.sh"
enable_deb_src "$log" cairo
versions=()
for name in "${packages[@]}"; do
  version=$(debian_source_version "$name")
  [[ -n $version ]] || fail "apt knows no source of $name"
  versions+=("$name $version")
done
# Changes of our own to Cairo's source, each saying why, and zlib's build: part of the key.
patches=("$root"/scripts/cross/text-libs-patches/cairo-*.patch)
key=$({
  printf '%s\n' "$target" "${versions[@]}" "recipe $recipe"
  cat "${patches[@]}" "$root/scripts/cross/zlib/CMakeLists.txt"
} |
  sha256sum | cut -c 1-12)
prefix=$cache/$target-$key-r$recipe
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

# One build at a time: a second run waits for the first one's result.
exec 9>"$cache/.lock"
flock 9
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

start=$SECONDS
say "sources: ${versions[*]}"
src=$cache/src
mkdir -p "$src"
for line in "${versions[@]}"; do
  name=${line% *}
  fetch_debian_source "$name" "$src/$name-${line#* }" "$log" ||
    fail "cannot fetch the source of $line (see $log)"
done
source_of() { local line; for line in "${versions[@]}"; do
  [[ ${line% *} == "$1" ]] && echo "$src/$1-${line#* }"; done; }

# A build broken off before is made again from the sources kept.
work=$cache/work-$key
rm -rf "$prefix" "$work"
mkdir -p "$work" "$prefix"
say "build with $jobs jobs (see $log)"
cmake_common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
              -DKURVIX_CROSS_DEPS="$prefix" -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_C_FLAGS="$flags"
              -DCMAKE_CXX_FLAGS="$flags")
# pkg-config sees the libraries built here and nothing else.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# The C library's printf of MinGW-w64, not Microsoft's: Cairo writes the numbers of its PDF and
# SVG files with it, and Microsoft's rounds the halfway cases otherwise than the GNU one
# (2.2265625 as 2.226563, not 2.226562).
autotools_common=(--host="$host" --prefix="$prefix" --enable-static --disable-shared --with-pic
                  CPPFLAGS="-I$prefix/include -D__USE_MINGW_ANSI_STDIO=1" LDFLAGS="-L$prefix/lib"
                  CFLAGS="$flags")

timed() { local what=$1 t=$SECONDS; shift; "$@" && echo "$what: $((SECONDS - t)) s" >>"$work/times"; }

zlib() {
  cmake -S "$root/scripts/cross/zlib" -B "$work/zlib" "${cmake_common[@]}" \
    -DZLIB_SOURCE="$(source_of zlib)" &&
    cmake --build "$work/zlib" -j "$jobs" --target install &&
    mkdir -p "$prefix/lib/pkgconfig" &&
    printf '%s\n' "prefix=$prefix" 'Name: zlib' 'Description: zlib' "Version: 1" \
      "Libs: -L$prefix/lib -lz" "Cflags: -I$prefix/include" >"$prefix/lib/pkgconfig/zlib.pc"
}
png() {
  cmake -S "$(source_of libpng1.6)" -B "$work/png" "${cmake_common[@]}" -DPNG_SHARED=OFF \
    -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" &&
    cmake --build "$work/png" -j "$jobs" --target install
}
freetype() {
  cmake -S "$(source_of freetype)" -B "$work/freetype" "${cmake_common[@]}" \
    -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix" &&
    cmake --build "$work/freetype" -j "$jobs" --target install
}
harfbuzz() {
  # One amalgamated file of C++; the shaper and FreeType's glyph functions, no subsetter.
  cmake -S "$(source_of harfbuzz)" -B "$work/harfbuzz" "${cmake_common[@]}" \
    -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF &&
    cmake --build "$work/harfbuzz" -j "$jobs" --target install
}
pixman() {
  mkdir -p "$work/pixman" &&
    (cd "$work/pixman" && "$(source_of pixman)/configure" "${autotools_common[@]}" \
      --disable-gtk --disable-libpng --disable-openmp &&
      make -C pixman -j "$jobs" install && make install-pkgconfigDATA)
}
cairo() {
  # Debian's source with the changes in scripts/cross/text-libs-patches, which say why they
  # are needed (all of them for Windows only). Debian's own patches touch configure.ac and Makefile.am only for the shared
  # library's symbols and the maintainer mode: the generated files stand, and are not made
  # again.
  local patched=$work/cairo-source patch
  cp -a "$(source_of cairo)" "$patched" &&
    for patch in "${patches[@]}"; do
      patch -d "$patched" -p1 --no-backup-if-mismatch <"$patch" || return 1
    done &&
    (cd "$patched" && find . \( -name aclocal.m4 -o -name configure -o -name config.h.in -o \
      -name Makefile.in \) -exec touch -d @"$(date +%s)" {} +) &&
    # Drawn in memory and written as files: no Windows drawing or fonts (GDI), nothing but the
    # C library and the libraries above to link; only the library, as its tests and tools would
    # want far more.
    mkdir -p "$work/cairo" &&
    (cd "$work/cairo" && "$patched/configure" "${autotools_common[@]}" \
      --disable-fc --enable-ft --enable-pdf --enable-svg --enable-png --disable-ps \
      --disable-xlib --disable-xcb --disable-gl --disable-glesv2 --disable-win32 \
      --disable-win32-font --disable-script --disable-interpreter --disable-trace \
      --disable-gobject --disable-valgrind --disable-full-testing --disable-symbol-lookup &&
      make -C src -j "$jobs" install) &&
    # Its build asks for the C library's checked string functions, which MinGW-w64 keeps in
    # libssp.
    if [[ $target == mingw ]]; then
      sed -i 's/^Libs.private:.*/& -lssp/' "$prefix/lib/pkgconfig/cairo.pc"
    fi
}

# HarfBuzz is one long compilation: it goes beside pixman and Cairo, which do not need it.
{
  timed zlib zlib && timed libpng png && timed freetype freetype && {
    timed harfbuzz harfbuzz >"$work/harfbuzz.log" 2>&1 &
    shaper=$!
    timed pixman pixman && timed cairo cairo
    made=$?
    wait "$shaper" || made=1
    cat "$work/harfbuzz.log"
    [[ $made -eq 0 ]]
  }
} >>"$log" 2>&1 || { tail -n 30 "$log" >&2; fail "the build failed (see $log)"; }

# Everything is static: what a library needs besides itself (pkg-config's private part) is
# what every program linking it needs, so that a plain pkg-config query gives the full list.
for pc in "$prefix"/lib/pkgconfig/*.pc; do
  awk '/^Libs.private:/ { extra = extra " " substr($0, 15); next }
       /^Requires.private:/ { req = req " " substr($0, 19); next }
       { lines[n++] = $0 }
       END { for (i = 0; i < n; i++) {
               l = lines[i]
               if (l ~ /^Libs:/) l = l extra
               if (l ~ /^Requires:/) { l = l (req != "" ? (l ~ /: *$/ ? "" : ",") req : ""); req = "" }
               print l }
             if (req != "") print "Requires:" req }' "$pc" >"$pc.new" && mv "$pc.new" "$pc"
done
{ printf '%s\n' "${versions[@]}"; cat "$work/times"; echo "recipe $recipe with $jobs jobs:" \
  "$((SECONDS - start)) s"; } >"$prefix/versions"
rm -rf "$work"
cp "$prefix/versions" "$prefix/.complete"
say "built in $((SECONDS - start)) s: $prefix"
echo "$prefix"
