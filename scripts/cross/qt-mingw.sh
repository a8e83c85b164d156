#!/usr/bin/env bash
# Builds Qt 6 (Core, Gui, Widgets, Test; static, without OpenGL) for 64-bit Windows with
# MinGW-w64 from Debian's own qt6-base source, of the same version as the host's Qt, whose moc,
# rcc and uic the build uses. The result is kept outside the tree, so that every clone and every
# run on this machine reuses it; it is keyed by the Qt version and the recipe below.
#   qt-mingw.sh            builds (or finds) it and prints its prefix on the last line
#   KURVIX_QT_MINGW_CACHE  where it is kept (default /var/cache/kurvix/qt-mingw, else
#                          $XDG_CACHE_HOME/kurvix/qt-mingw when that is not writable)
#   KURVIX_JOBS            parallel jobs (default: the number of processors)
#   KURVIX_LOAD_LIMIT      start no further job while the load average is above this (for a
#                          build beside other work; default: none)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${KURVIX_JOBS:-$(nproc)}
# Raise when the options below change, so that a kept build is made again.
recipe=1

say() { echo "qt-mingw: $*" >&2; }
fail() { echo "qt-mingw: $*" >&2; exit 1; }

"$root/scripts/install-deps.sh" packages g++-mingw-w64-x86-64 cmake ninja-build dpkg-dev \
  qt6-base-dev qt6-base-dev-tools >&2 || fail "cannot install the tools"

cache=${KURVIX_QT_MINGW_CACHE:-}
if [[ -z $cache ]]; then
  cache=/var/cache/kurvix/qt-mingw
  mkdir -p "$cache" 2>/dev/null && [[ -w $cache ]] ||
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/kurvix/qt-mingw
fi
version=$(dpkg-query -W -f='${Version}' qt6-base-dev) || fail "no host Qt 6"
prefix=$cache/qt6-base-$version-r$recipe
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One build at a time: a second run waits for the first one's result.
exec 9>"$cache/.lock"
flock 9
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$version
src=$cache/src-$version
log=$cache/build-$version.log
# A build broken off before is taken up where it stopped.
rm -rf "$prefix"
start=$SECONDS
if [[ ! -f $src/.unpacked ]]; then
  say "Qt $version for MinGW-w64: source"
  rm -rf "$src" "$cache/download"
  mkdir -p "$cache/download"
  # shellcheck source=scripts/cross/debian-source.sh
  source "$root/scripts/cross/debian-source.sh"
  enable_deb_src "$log" qt6-base
  (cd "$cache/download" && apt-get source -q --download-only "qt6-base=$version") >>"$log" 2>&1 ||
    fail "cannot fetch the source of qt6-base $version (see $log)"
  (cd "$cache/download" && dpkg-source --no-copy -x ./*.dsc "$src") >>"$log" 2>&1 ||
    fail "cannot unpack the source (see $log)"
  rm -rf "$cache/download"
  touch "$src/.unpacked"
fi

say "Qt $version for MinGW-w64: build with $jobs jobs (about 20 minutes on 2 cores; see $log)"
# Debian's source leaves out the tablet header (wintab.h), so tablet events go; only the
# modules the program and its tests use are built, and no OpenGL, so that nothing more than
# GDI is needed on the Windows side.
options=(
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/x86_64-w64-mingw32.cmake"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake"
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_pkg_config=OFF -DFEATURE_zstd=OFF
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF -DFEATURE_dbus=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_png=ON -DFEATURE_system_png=OFF -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF -DFEATURE_system_freetype=OFF -DFEATURE_harfbuzz=ON
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_sql_sqlite=OFF -DINPUT_openssl=no -DFEATURE_icu=OFF
)
# Debian's patches ask pkg-config for zstd: it must find none of the host's libraries.
export PKG_CONFIG_LIBDIR=$work/no-pkg-config PKG_CONFIG_PATH=
{
  cmake -S "$src" -B "$work/build" "${options[@]}" &&
    cmake --build "$work/build" -j "$jobs" ${KURVIX_LOAD_LIMIT:+-- -l "$KURVIX_LOAD_LIMIT"} &&
    cmake --install "$work/build"
} >>"$log" 2>&1 || { tail -n 30 "$log" >&2; fail "the build failed (see $log)"; }
rm -rf "$work"
echo "$version r$recipe built in $((SECONDS - start)) s" >"$prefix/.complete"
say "Qt $version for MinGW-w64 built in $((SECONDS - start)) s: $prefix"
echo "$prefix"
