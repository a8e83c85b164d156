#!/usr/bin/env bash
# Numbers under locales whose decimal point is not ".": a comma (de_DE) and a point of more than
# one byte (ps_AF). The test group of install-deps.sh makes both locales (the suites of the test
# command run under them already); here the engine's and the program's locale tests run on the
# hardware build and on the software build, and a missing locale fails.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
"$root/scripts/install-deps.sh" test || exit 1

status=0
export KURVIX_REQUIRE_LOCALES=1
for build in "$root/build" "$root/build-soft"; do
  for suite in tests/engine/arithmetic/arithmetic_tests tests/windows/windows_tests; do
    [[ -x "$build/$suite" ]] || { echo "missing: $build/$suite"; status=1; continue; }
    echo "-- $(basename "$build")/$(basename "$suite")"
    # A filter that matches no test would pass.
    QT_QPA_PLATFORM=offscreen "$build/$suite" --gtest_filter='*Locale*' --gtest_list_tests |
      grep '^  ' >/dev/null || { echo "no locale tests in $suite"; status=1; continue; }
    QT_QPA_PLATFORM=offscreen "$build/$suite" --gtest_filter='*Locale*' --gtest_brief=1 ||
      status=1
  done
done
exit $status
