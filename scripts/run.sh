#!/usr/bin/env bash
# Builds Kurvix's programs and starts the desktop program with the arguments given. The build
# leaves kurvix in build/app/, kurvix-render and the worksheet program it runs
# (kurvix-worksheet) in build/tools/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target kurvix kurvix-render
exec "$root/build/app/kurvix" "$@"
