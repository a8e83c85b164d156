#!/usr/bin/env bash
# Builds Kurvix and runs every test: the suites in a normal build and again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the batch tests under ThreadSanitizer, a short
# run of each fuzz target, and the end-to-end desktop test under a real X server; then every
# script in scripts/checks/, in the order of their names. It installs the Debian packages and
# locales the tests need and otherwise leaves the machine as it found it: a step that installs or
# removes the system's kurvix package, or makes or removes users, fails.
#   scripts/test.sh           everything, as CI runs it
#   scripts/test.sh --quick   the normal build and its suites only, desktop tests included: the
#                             edit-and-test loop (minutes), without the sanitizer, fuzz and cross
#                             builds and the check steps
#   KURVIX_FUZZ_SECONDS       seconds per fuzz target (default 60)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  -h | --help) sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
  *) echo "test.sh: unknown argument '$1' (--quick, --help)" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh" test || exit 1
# Everything the suites look for is installed now: a test that would skip for want of a locale
# or a tool fails instead.
export KURVIX_REQUIRE_LOCALES=1 KURVIX_SVG_TOOLS_REQUIRED=1

jobs=$(nproc)
started=$SECONDS
# A step's heading, with the minutes and seconds the command has taken so far.
heading() { printf '== %s [%d:%02d]\n' "$1" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)); }
fuzz_seconds=${KURVIX_FUZZ_SECONDS:-60}
passed=0
failed=0
log=$(mktemp)
qt_pid=
# Ends the background build of the Qt for MinGW-w64, and what it started, where it is; the next
# build takes it up from there.
stop_background_qt() {
  [[ -n $qt_pid ]] || return 0
  kill -TERM -- -"$qt_pid" 2>/dev/null
  wait "$qt_pid" 2>/dev/null
  qt_pid=
}
trap 'rm -f "$log"; stop_background_qt' EXIT

# The Qt for MinGW-w64 of the Windows step, when it is not in its cache yet, is the longest build
# of all: it starts now, at the lowest priority, in a session of its own (so that it can be ended
# whole), and takes the processor time the steps before leave idle (the fuzzers' one thread each,
# the waits for X servers, emulators and downloads; no job starts while the machine is busy); the
# Windows step takes it over. Where the kernel groups the processes of a session for the
# scheduler, a nice value counts only within the group: the session's group is made the lowest
# too, or the build would take an equal share beside the steps.
if [[ $quick -eq 0 ]]; then
  KURVIX_LOAD_LIMIT=$jobs setsid bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null
    exec nice -n 19 "$0"' "$root/scripts/cross/qt-mingw.sh" >/dev/null 2>&1 &
  qt_pid=$!
fi

# Counts a ctest run's results from its summary line; a skipped test is a failed one (ctest counts
# it as passed).
count_ctest() {
  local line total failures skipped
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  failures=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
  skipped=$(grep -c '\*\*\*Skipped' "$log")
  if [[ -z "$line" ]]; then
    failed=$((failed + 1))
  else
    if [[ $skipped -gt 0 ]]; then
      echo "FAILED: $skipped tests skipped:"
      grep '\*\*\*Skipped' "$log" | sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+).*/  \1/'
    fi
    passed=$((passed + total - failures - skipped))
    failed=$((failed + failures + skipped))
  fi
}

# What the test command leaves as it found it, apart from the packages it installs: the system's
# kurvix package and the machine's users.
kurvix_package() { dpkg-query -W -f='${Version} ${Status}' kurvix 2>/dev/null || echo none; }
kurvix_package_actions() { grep -c ' kurvix:' /var/log/dpkg.log 2>/dev/null; }
# The people's accounts: a package installed by a step may add a system account of its own.
users() { getent passwd | awk -F: '$3 >= 1000 && $3 < 65534 { print $1 }' | sort | tr '\n' ' '; }
user_files() { stat -c '%n %i %Y.%y' /etc/passwd /etc/group 2>/dev/null; }
dpkg_actions() { wc -l </var/log/dpkg.log 2>/dev/null || echo 0; }
machine_before() {
  before_package=$(kurvix_package) before_package_actions=$(kurvix_package_actions)
  before_users=$(users) before_user_files=$(user_files) before_dpkg=$(dpkg_actions)
}
# Says what a step changed of the machine; false when it changed something.
machine_as_before() {
  local ok=0
  if [[ $(kurvix_package) != "$before_package" ||
        $(kurvix_package_actions) != "$before_package_actions" ]]; then
    echo "$1 installed or removed the system's kurvix package (was: $before_package, now: $(kurvix_package))"
    ok=1
  fi
  if [[ $(users) != "$before_users" ]]; then
    echo "$1 changed the machine's users: now there are $(users), before there were $before_users"
    ok=1
  elif [[ $(user_files) != "$before_user_files" && $(dpkg_actions) == "$before_dpkg" ]]; then
    # Rewritten with no package installed meanwhile: accounts made and removed again, or a system
    # account made by the step itself.
    echo "$1 made or removed users of the machine"
    ok=1
  fi
  return $ok
}

# Runs one step that is a single check of its own.
check() {
  local name=$1
  shift
  heading "$name"
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}

# Configures and builds one preset of CMakePresets.json.
configure_and_build() {
  (cd "$root" && cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs")
}

heading "build"
if configure_and_build default; then
  heading "tests"
  ctest --test-dir "$root/build" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
  count_ctest
else
  echo "FAILED: build"; failed=$((failed + 1))
fi

if [[ $quick -eq 1 ]]; then
  heading "end"
echo "tests: $passed passed, $failed failed"
  [[ $failed -eq 0 ]]
  exit
fi

heading "sanitizer build"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
if configure_and_build asan; then
  heading "tests under sanitizers"
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE desktop 2>&1 | tee "$log"
  count_ctest
else
  echo "FAILED: sanitizer build"; failed=$((failed + 1))
fi

heading "thread sanitizer build"
if configure_and_build tsan; then
  heading "batch tests under the thread sanitizer"
  (cd "$root" && ctest --preset tsan -j "$jobs") 2>&1 | tee "$log"
  count_ctest
else
  echo "FAILED: thread sanitizer build"; failed=$((failed + 1))
fi

heading "fuzz build"
if configure_and_build fuzz; then
  # The targets run side by side, each for the same time: one process each, so that on a
  # machine of few cores none waits for another.
  names=() pids=() works=()
  for target in "$root"/build-fuzz/fuzz/fuzz_*; do
    [[ -x "$target" ]] || continue
    name=$(basename "$target")
    corpus=$root/fuzz/corpus/${name#fuzz_}
    if [[ -z "$(ls -A "$corpus" 2>/dev/null)" ]]; then
      echo "FAILED: $name has no seeds in $corpus"; failed=$((failed + 1)); continue
    fi
    work=$(mktemp -d)
    cp -r "$corpus/." "$work/"
    # Room for the long seeds (texts past the field's 32767 characters); longer texts come
    # from the scene target's stretched fields.
    "$target" -max_total_time="$fuzz_seconds" -max_len=65536 -print_final_stats=1 \
      -close_fd_mask=1 "$work" >"$work.log" 2>&1 &
    names+=("$name") pids+=($!) works+=("$work")
  done
  for i in "${!names[@]}"; do
    heading "${names[i]} for ${fuzz_seconds}s"
    if wait "${pids[i]}"; then
      passed=$((passed + 1))
      grep -E '^(stat::|Done )' "${works[i]}.log"
    else
      echo "FAILED: ${names[i]}"; failed=$((failed + 1))
      tail -n 60 "${works[i]}.log"
    fi
    rm -rf "${works[i]}" "${works[i]}.log"
  done
  if [[ ${#names[@]} -eq 0 ]]; then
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
  heading "$name"
  # The Windows step needs the Qt now: it goes on with the build at full speed, without the
  # background build's low priority and load limit.
  [[ $name == 31-windows-desktop ]] && stop_background_qt
  counts=$(mktemp)
  machine_before
  if KURVIX_CHECK_COUNTS=$counts bash "$script"; then ok=1; else ok=0; echo "FAILED: $name"; fi
  if ! machine_as_before "$name"; then
    [[ $ok -eq 0 ]] || echo "FAILED: $name"
    ok=0
  fi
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

heading "end"
echo "tests: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
