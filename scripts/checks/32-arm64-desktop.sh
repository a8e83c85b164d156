#!/usr/bin/env bash
# The desktop program and every test built for arm64 Linux against Debian's arm64 packages and
# run under qemu-aarch64: the window tests, the soak, and the desktop test on Xvfb with openbox.
set -uo pipefail
exec "$KURVIX_ROOT/scripts/cross.sh" arm64-desktop
