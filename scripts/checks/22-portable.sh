#!/usr/bin/env bash
# The engine with plain C++ in place of every compiler extension it can use (what compilers
# without 128-bit integers, vector types or an x87 long double build): its tests, and
# kurvix-render's output on the tables of scenes compared line for line with the normal build's.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
jobs=${KURVIX_JOBS:-$(nproc)}
build=$root/build-portable
native=$root/build/tools/kurvix-render
passed=0
failed=0
count() { if [[ $1 -eq 0 ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi; }
report() {
  [[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
  echo "portable: $passed passed, $failed failed"
  [[ $failed -eq 0 ]]
}

"$root/scripts/install-deps.sh" packages g++ cmake ninja-build libgtest-dev libpng-dev || exit 1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKURVIX_PORTABLE_ONLY=ON \
  -DKURVIX_WINDOWS=OFF -DKURVIX_BENCH=OFF -DKURVIX_FUZZ=OFF >/dev/null || exit 1
# The engine's test programs are the executables under tests/engine.
mapfile -t programs < <(ninja -C "$build" -t targets all |
  sed -nE 's/^(tests\/engine\/[^:[]*): CXX_EXECUTABLE_LINKER.*/\1/p')
[[ ${#programs[@]} -gt 0 ]] || { echo "portable: no engine test programs found"; exit 1; }
cmake --build "$build" -j "$jobs" --target tools/kurvix-render "${programs[@]}" || exit 1

echo "-- engine tests with the plain C++ forms"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir "$build/tests/engine" --output-on-failure -j "$jobs" >"$log" 2>&1
status=$?
line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
if [[ $status -eq 0 && -n "$line" ]]; then
  echo "$line"
  passed=$((passed + $(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")))
else
  cat "$log"
  failures=$(sed -nE 's/.* ([0-9]+) tests failed.*/\1/p' <<<"$line")
  [[ ${failures:-0} -gt 0 ]] || failures=1
  failed=$((failed + failures))
fi

echo "-- kurvix-render scenes: plain C++ forms against the normal build"
if [[ ! -x "$native" ]]; then
  echo "no normal build in $root/build"
  count 1
  report
  exit
fi
for table in scenes conversions; do
  if ! "$root/scripts/render-scenes.sh" "$native" "$root/tests/scenes/$table.txt" >"$log.native" ||
      ! "$root/scripts/render-scenes.sh" "$build/tools/kurvix-render" \
        "$root/tests/scenes/$table.txt" >"$log.portable"; then
    echo "$table: the scenes were not drawn"
    count 1
  elif diff -u "$log.native" "$log.portable" | head -n 40; [[ ${PIPESTATUS[0]} -eq 0 ]]; then
    echo "$table: identical, $(grep -c '^== ' "$log.native") scenes, $(wc -l <"$log.native") lines"
    count 0
  else
    echo "$table: the plain C++ forms draw differently"
    count 1
  fi
  rm -f "$log.native" "$log.portable"
done
report
