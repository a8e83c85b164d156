#!/usr/bin/env bash
# Prints what kurvix-render draws for each scene of a table, one block a scene, so that two
# builds (before and after a change, or two processors) can be compared with diff.
#   render-scenes.sh RENDER [TABLE]   RENDER may be a command with words, e.g. "qemu-aarch64 ./r"
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
render=$1
table=${2:-$root/tests/scenes/scenes.txt}
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  read -r -a args <<<"$line"
  echo "== $line"
  # shellcheck disable=SC2086
  $render "${args[@]}" --ops 2>&1
  echo "exit $?"
done <"$table"
