#!/usr/bin/env bash
# Builds the page (web/) with Debian's emscripten into build-web/: the folder build-web/page, which
# a web server serves as it stands, and build-web/page/kurvix.html, the single file.
#   build-web.sh [-j N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KURVIX_JOBS:-$(nproc)}
[[ "${1:-}" == -j ]] && jobs=$2
"$root/scripts/install-deps.sh" packages emscripten nodejs python3 cmake ninja-build
# Debian's emscripten finds its node modules (acorn and others) through NODE_PATH, and its
# tools break when node's own fetch (node 18 and later) stands in for the one they bring.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
emcmake cmake -S "$root/web" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$root/build-web" -j "$jobs"
