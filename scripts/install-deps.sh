#!/usr/bin/env bash
# Installs the Debian packages that a group of Kurvix tasks needs, skipping those already there.
#   install-deps.sh build   compilers, CMake, Qt 6, GoogleTest, Google Benchmark, libpng, fonts,
#                           xcb for the window manager's answers, rsvg-convert for the icons,
#                           Cairo, FreeType, HarfBuzz and DejaVu Serif for the worksheets
#   install-deps.sh test    build, plus clang's fuzzer runtime, an X server for the desktop test,
#                           AT-SPI for the tests that read the windows as a screen reader does,
#                           poppler's tools to read worksheet PDFs back, and the two locales the
#                           number tests run under (de_DE: a comma; ps_AF: a point of two bytes)
#   install-deps.sh bench   test, plus gnuplot and matplotlib for the side-by-side renders
#   install-deps.sh packages NAME...   just these packages (for the scripts in scripts/checks)
set -euo pipefail

build=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
       qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev fonts-liberation librsvg2-bin
       libcairo2-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core)
test=(python3 clang libclang-rt-14-dev xvfb xauth openbox xdotool xclip x11-utils imagemagick
      poppler-utils dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 locales)
test_locales=(de_DE ps_AF)
bench=(gnuplot-nox time python3-matplotlib)

wanted=("${build[@]}")
locales=()
if [[ "${1:-}" == packages ]]; then
  shift
  wanted=("$@")
  set --
fi
for group in "$@"; do
  case "$group" in
    build) ;;
    test) wanted+=("${test[@]}"); locales=("${test_locales[@]}") ;;
    bench) wanted+=("${test[@]}" "${bench[@]}"); locales=("${test_locales[@]}") ;;
    *) echo "install-deps.sh: unknown group '$group' (build, test, bench)" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

# The locales are compiled into the system's archive, beside those it has; none is removed.
for name in "${locales[@]}"; do
  locale -a | grep -qx "$name.utf8" && continue
  echo "Making the locale $name.UTF-8"
  "${sudo[@]}" localedef -i "$name" -f UTF-8 "$name.UTF-8"
done
