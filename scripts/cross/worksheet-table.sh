#!/usr/bin/env bash
# Draws a table of worksheets with one build of kurvix-render, into a folder whose files can be
# compared byte for byte with another build's: every line of the table alone in a folder of its
# own (N/, with what it printed and its exit status in N/out), then the whole table as one batch
# (batch/, batch/out) with SOURCE_DATE_EPOCH set, on three threads. Windows' line ends are
# taken out of what the programs print; the files stay as they were written.
#   worksheet-table.sh RENDER TABLE OUT   RENDER may be a command with words, e.g.
#                                         "qemu-aarch64 ./kurvix-render"
#   worksheet-table.sh --compare A B      lists the files that differ between two such folders
#                                         or are in one only; exit 1 when there are any
set -uo pipefail

if [[ ${1:-} == --compare ]]; then
  a=$2 b=$3 differ=0
  while IFS= read -r file; do
    if [[ ! -f $a/$file ]]; then
      echo "only in $b: $file"
    elif [[ ! -f $b/$file ]]; then
      echo "only in $a: $file"
    elif ! cmp -s "$a/$file" "$b/$file"; then
      echo "differs: $file ($(cmp "$a/$file" "$b/$file" 2>&1 | sed 's/.*: //' | head -n 1))"
    else
      continue
    fi
    differ=1
  done < <( (cd "$a" && find . -type f; cd "$b" && find . -type f) | sed 's|^\./||' | sort -u)
  exit $differ
fi

render=$1 table=$2 out=$3
read -r -a command <<<"$render"
# Each line runs in a folder of its own: a program named by a relative path is found from here.
[[ ${command[0]} == */* ]] && command[0]=$(realpath "${command[0]}")
command -v "${command[0]}" >/dev/null ||
  { echo "worksheet-table.sh: no program ${command[0]}" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out/batch"
lines=0
while IFS= read -r line; do
  [[ -z $line || $line == \#* ]] && continue
  lines=$((lines + 1))
  # The table's own words, quotes as in a batch ('Quadratic functions').
  eval "args=($line)"
  mkdir -p "$out/$lines"
  # shellcheck disable=SC2154  # set by eval
  (cd "$out/$lines" && "${command[@]}" "${args[@]}" </dev/null 2>&1 | tr -d '\r' >out
   echo "exit ${PIPESTATUS[0]}" >>out)
done <"$table"
[[ $lines -gt 0 ]] || { echo "worksheet-table.sh: no line in $table" >&2; exit 2; }
table=$(realpath "$table")
# The batch with a fixed time, which its PDFs carry as their creation date, drawn on three
# threads (what it writes is the same for any number).
(cd "$out/batch" && SOURCE_DATE_EPOCH=1767225600 "${command[@]}" --batch - --jobs 3 <"$table" 2>&1 |
   tr -d '\r' >out
 echo "exit ${PIPESTATUS[0]}" >>out)
