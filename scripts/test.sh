#!/usr/bin/env bash
# Builds Kurvix and runs every test: the suites in a normal build and again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the batch tests under ThreadSanitizer, a short
# run of each fuzz target, and the end-to-end desktop test under a real X server; then every
# script in scripts/checks/, in the order of their names.
#   KURVIX_FUZZ_SECONDS   seconds per fuzz target (default 60)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test || exit 1

jobs=$(nproc)
fuzz_seconds=${KURVIX_FUZZ_SECONDS:-60}
passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Counts a ctest run's results from its summary line.
count_ctest() {
  local line total failures
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  failures=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
  if [[ -z "$line" ]]; then
    failed=$((failed + 1))
  else
    passed=$((passed + total - failures))
    failed=$((failed + failures))
  fi
}

# Runs one step that is a single check of its own.
check() {
  local name=$1
  shift
  echo "== $name"
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}

# Configures and builds one preset of CMakePresets.json.
configure_and_build() {
  (cd "$root" && cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs")
}

echo "== build"
if configure_and_build default; then
  echo "== tests"
  ctest --test-dir "$root/build" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
  count_ctest
else
  echo "FAILED: build"; failed=$((failed + 1))
fi

echo "== sanitizer build"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
if configure_and_build asan; then
  echo "== tests under sanitizers"
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE desktop 2>&1 | tee "$log"
  count_ctest
else
  echo "FAILED: sanitizer build"; failed=$((failed + 1))
fi

echo "== thread sanitizer build"
if configure_and_build tsan; then
  echo "== batch tests under the thread sanitizer"
  (cd "$root" && ctest --preset tsan -j "$jobs") 2>&1 | tee "$log"
  count_ctest
else
  echo "FAILED: thread sanitizer build"; failed=$((failed + 1))
fi

echo "== fuzz build"
if configure_and_build fuzz; then
  fuzzed=0
  for target in "$root"/build-fuzz/fuzz/fuzz_*; do
    [[ -x "$target" ]] || continue
    fuzzed=1
    name=$(basename "$target")
    corpus=$root/fuzz/corpus/${name#fuzz_}
    if [[ -z "$(ls -A "$corpus" 2>/dev/null)" ]]; then
      echo "FAILED: $name has no seeds in $corpus"; failed=$((failed + 1)); continue
    fi
    work=$(mktemp -d)
    cp -r "$corpus/." "$work/"
    # Room for the long seeds (texts past the field's 32767 characters); longer texts come
    # from the scene target's stretched fields.
    check "$name for ${fuzz_seconds}s" "$target" -max_total_time="$fuzz_seconds" \
      -max_len=65536 -print_final_stats=1 -close_fd_mask=1 "$work"
    rm -rf "$work"
  done
  if [[ $fuzzed -eq 0 ]]; then
    echo "FAILED: no fuzz targets in $root/build-fuzz/fuzz"; failed=$((failed + 1))
  fi
else
  echo "FAILED: fuzz build"; failed=$((failed + 1))
fi

# Each check script installs what it needs itself and exits non-zero when it fails. It may
# count finer results by appending lines "PASSED FAILED" to $KURVIX_CHECK_COUNTS; otherwise
# it counts as one check.
export KURVIX_ROOT=$root KURVIX_JOBS=$jobs
scripts=("$root"/scripts/checks/*.sh)
if [[ ! -e "${scripts[0]}" ]]; then
  echo "FAILED: no check scripts in $root/scripts/checks"; failed=$((failed + 1))
fi
for script in "${scripts[@]}"; do
  [[ -e "$script" ]] || continue
  name=$(basename "$script" .sh)
  echo "== $name"
  counts=$(mktemp)
  if KURVIX_CHECK_COUNTS=$counts bash "$script"; then ok=1; else ok=0; echo "FAILED: $name"; fi
  if [[ -s "$counts" ]]; then
    while read -r p f; do passed=$((passed + p)); failed=$((failed + f)); done <"$counts"
    [[ $ok -eq 1 ]] || failed=$((failed + 1))
  elif [[ $ok -eq 1 ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  rm -f "$counts"
done

echo "tests: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
