#!/usr/bin/env bash
# Builds Kurvix and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target kurvix
exec "$root/build/app/kurvix" "$@"
