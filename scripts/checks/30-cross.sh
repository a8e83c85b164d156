#!/usr/bin/env bash
# The engine, its tests and kurvix-render built for arm64 Linux and 64-bit Windows and run
# under qemu-aarch64 and Wine; kurvix-render must print there what it prints here.
set -uo pipefail
exec "$KURVIX_ROOT/scripts/cross.sh"
