#!/usr/bin/env bash
# The software extended arithmetic, forced on this processor: a build with it, the whole test
# suite there (window tests included, the desktop ones left to the main build), the scenes of
# kurvix-render compared line for line with the hardware build's, and the differential fuzzer
# shown to catch a planted one-unit error in the last place.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
jobs=${KURVIX_JOBS:-$(nproc)}
build=$root/build-soft
status=0

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKURVIX_SOFT_EXTENDED=ON \
  -DKURVIX_WINDOWS=ON -DKURVIX_BENCH=OFF >/dev/null && cmake --build "$build" -j "$jobs" || exit 1

echo "-- tests on the software path"
log=$(mktemp)
if ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE desktop --no-tests=error \
    >"$log" 2>&1; then
  grep -E "tests passed" "$log"
else
  cat "$log"; status=1
fi
rm -f "$log"

echo "-- kurvix-render scenes: software path against hardware path"
if [[ -x "$root/build/tools/kurvix-render" ]]; then
  hard=$(mktemp) soft=$(mktemp)
  if ! "$root/scripts/render-scenes.sh" "$root/build/tools/kurvix-render" >"$hard" ||
      ! "$root/scripts/render-scenes.sh" "$build/tools/kurvix-render" >"$soft"; then
    echo "the scenes were not drawn"
    status=1
  elif diff -u "$hard" "$soft" | head -n 40; [[ ${PIPESTATUS[0]} -eq 0 ]]; then
    echo "identical: $(grep -c '^== ' "$hard") scenes, $(wc -l <"$hard") lines"
  else
    echo "the two paths draw differently"
    status=1
  fi
  rm -f "$hard" "$soft"
else
  echo "no hardware build in $root/build"; status=1
fi

echo "-- a planted one-ulp error is caught"
fuzzer=$root/build-fuzz/fuzz/fuzz_paths
seeds=$root/fuzz/corpus/paths
if [[ ! -x "$fuzzer" ]]; then
  echo "no fuzz build in $root/build-fuzz"; status=1
elif [[ -z "$(ls -A "$seeds" 2>/dev/null)" ]]; then
  echo "no seeds in $seeds"; status=1
else
  work=$(mktemp -d)
  cp "$seeds"/* "$work/"
  out=$(KURVIX_FUZZ_PLANT=1 "$fuzzer" -runs=3000000 -max_total_time=300 -artifact_prefix="$work/" "$work" 2>&1)
  if grep -q "paths differ in Mul" <<<"$out"; then
    echo "caught after $(grep -oE '^#[0-9]+' <<<"$out" | tail -n 1 | tr -d '#') executions:"
    grep -A 5 "paths differ" <<<"$out"
  else
    echo "the planted error went unnoticed"; status=1
  fi
  rm -rf "$work"
fi
exit $status
