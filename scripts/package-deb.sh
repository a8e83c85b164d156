#!/usr/bin/env bash
# Builds the Debian package kurvix_<version>_<arch>.deb in build-deb/ (or the folder given),
# compiled with the distribution's build and hardening flags, as a Debian build would be.
#   package-deb.sh [OUTPUT-FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-deb}
"$root/scripts/install-deps.sh" build
"$root/scripts/install-deps.sh" packages dpkg-dev file  # file: how CPack finds the ELF files

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Build type None: the flags above are the whole optimisation, as in a Debian build. The
# renderer links libpng and zlib, the worksheet program Cairo, FreeType and HarfBuzz, as shared
# libraries, so that their security updates reach them.
cmake -S "$root" -B "$root/build-deb" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DBUILD_TESTING=OFF -DKURVIX_BENCH=OFF -DKURVIX_WINDOWS=ON -DKURVIX_STATIC_RENDER=OFF \
  -DKURVIX_STATIC_WORKSHEET=OFF \
  --no-warn-unused-cli >/dev/null
cmake --build "$root/build-deb" -j "${KURVIX_JOBS:-$(nproc)}"
mkdir -p "$out"
(cd "$root/build-deb" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/kurvix_*.deb
