#!/usr/bin/env bash
# Prints what kurvix-render draws for each scene of a table, one block a scene, so that two
# builds (before and after a change, or two processors) can be compared with diff. Exits with 2,
# printing nothing, when the table or the renderer is missing or the table holds no scene: two
# such empty outputs would compare equal.
#   render-scenes.sh RENDER [TABLE]   RENDER may be a command with words, e.g. "qemu-aarch64 ./r"
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
render=$1
table=${2:-$root/tests/scenes/scenes.txt}
scenes=$(cat "$table" 2>/dev/null) ||
  { echo "render-scenes.sh: no table of scenes at $table" >&2; exit 2; }
grep -qv -e '^$' -e '^#' <<<"$scenes" ||
  { echo "render-scenes.sh: no scene in $table" >&2; exit 2; }
read -r -a command <<<"$render"
command -v "${command[0]}" >/dev/null ||
  { echo "render-scenes.sh: no program ${command[0]}" >&2; exit 2; }
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  read -r -a args <<<"$line"
  echo "== $line"
  # Nothing a run starts may read the table, which is this loop's input (an emulator's helpers
  # inherit it too).
  # shellcheck disable=SC2086
  $render "${args[@]}" --ops </dev/null 2>&1
  echo "exit $?"
done <<<"$scenes"
