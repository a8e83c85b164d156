#!/usr/bin/env bash
# Cross-builds the engine, kurvix-render, the engine tests and the start-up's session tests
# for other processors and systems, runs them there through an emulator, and compares what
# kurvix-render prints for the tables of scenes (and one PNG file) with what the build of this
# machine gives.
#   cross.sh [TARGET...]   arm64 (Linux, under qemu-aarch64), mingw (Windows, x87 arithmetic,
#                          under Wine), mingw-soft (Windows, software arithmetic),
#                          mingw-portable (Windows, plain C++ in place of every compiler
#                          extension, as Microsoft's compiler builds it); default: all these.
#                          arm64-desktop: the desktop program and every test for arm64 Linux
#                          against Debian's arm64 packages, all run under qemu-aarch64, the
#                          desktop test on Xvfb with openbox (only when named)
#                          mingw-desktop: Windows, the desktop program and its window tests too,
#                          on the Qt of scripts/cross/qt-mingw.sh (only when named)
#   KURVIX_CROSS_DIR       where builds and the libraries built for each target are kept
#                          (default build-cross/ in the tree; a second run reuses them)
#   KURVIX_NATIVE_RENDER   the kurvix-render to compare with (default build/tools/kurvix-render,
#                          brought up to date first)
#   KURVIX_JOBS            parallel jobs (default: the number of processors)
#   KURVIX_CHECK_COUNTS    file that gets one line "PASSED FAILED" for each target
# mingw and arm64 build the worksheet program as well, on the libraries of
# scripts/cross/text-libs.sh (mingw-desktop too, for the packages, and arm64-desktop):
# they draw the table of worksheets scripts/cross/worksheets.txt, and every PDF, SVG and PNG file
# must be the same bytes as this machine's.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${KURVIX_CROSS_DIR:-$root/build-cross}
jobs=${KURVIX_JOBS:-$(nproc)}
native=${KURVIX_NATIVE_RENDER:-$root/build/tools/kurvix-render}
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(arm64 mingw mingw-soft mingw-portable)

# The tables of scenes in tests/scenes whose output must be the same everywhere.
tables=(scenes conversions)
# The table of worksheets whose files must be the same everywhere.
worksheets=$root/scripts/cross/worksheets.txt

# The switch that forces the software arithmetic where the hardware one would be used.
soft_option=-DKURVIX_SOFT_EXTENDED=ON

say() { echo "cross: $*"; }
fail() { echo "cross: $*" >&2; exit 1; }

"$root/scripts/install-deps.sh" packages g++ cmake ninja-build pkg-config dpkg-dev googletest \
  g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64 wine64 imagemagick fonts-dejavu-core ||
  fail "cannot install the tools"
mkdir -p "$dir/src" "$dir/logs"

# --- Sources of the libraries the targets need, from Debian's source packages -----------------

# Makes apt see source packages, once; binary packages are not touched.
# shellcheck source=scripts/cross/debian-source.sh
source "$root/scripts/cross/debian-source.sh"

# Unpacks the source package NAME into $dir/src/NAME; tries every version apt knows, newest
# first, because a mirror may lack the newest one's files.
fetch_source() {
  local name=$1 version
  [[ -f "$dir/src/$name/.unpacked" ]] && return 0
  enable_deb_src "$dir/logs/apt-update.log" "$name"
  local work=$dir/src/download-$name
  rm -rf "$work" "$dir/src/$name"
  mkdir -p "$work"
  while read -r version; do
    [[ -n "$version" ]] || continue
    if (cd "$work" && apt-get source -q --download-only "$name=$version") \
        >>"$dir/logs/source-$name.log" 2>&1; then
      (cd "$work" && dpkg-source --no-copy -x ./*.dsc "$dir/src/$name") \
        >>"$dir/logs/source-$name.log" 2>&1 && touch "$dir/src/$name/.unpacked" &&
        rm -rf "$work" && return 0
    fi
    rm -rf "${work:?}"/*
  done < <(apt-cache showsrc "$name" | sed -n 's/^Version: //p' | sort -ru -V)
  fail "cannot fetch the source of $name (see $dir/logs/source-$name.log)"
}

# --- Libraries for one target ------------------------------------------------------------------

toolchain_of() {
  case $1 in
    arm64) echo "$root/cmake/toolchains/aarch64-linux-gnu.cmake" ;;
    mingw*) echo "$root/cmake/toolchains/x86_64-w64-mingw32.cmake" ;;
  esac
}

# The target's libraries are static, so that the programs run without any library beside them.
# Built once for each toolchain and kept in $dir/deps/TOOLCHAIN.
build_deps() {
  local toolchain=$1 prefix=$2 log=$3
  # Raise when the recipe below changes, so that kept libraries are built again.
  local recipe=2
  [[ "$(cat "$prefix/.complete" 2>/dev/null)" == "$recipe" ]] && return 0
  local work=$prefix.build
  rm -rf "$prefix" "$work"
  local common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
                -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
                -DKURVIX_CROSS_DEPS="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
  {
    cmake -S "$root/scripts/cross/zlib" -B "$work/zlib" "${common[@]}" -DZLIB_SOURCE="$dir/src/zlib" &&
      cmake --build "$work/zlib" -j "$jobs" --target install &&
      cmake -S "$dir/src/libpng1.6" -B "$work/png" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" &&
      cmake --build "$work/png" -j "$jobs" --target install &&
      cmake -S /usr/src/googletest -B "$work/gtest" "${common[@]}" -DBUILD_GMOCK=OFF &&
      cmake --build "$work/gtest" -j "$jobs" --target install
  } >"$log" 2>&1 || return 1
  rm -rf "$work"
  echo "$recipe" >"$prefix/.complete"
}

# --- Running the target's programs -------------------------------------------------------------

wineprefix=$dir/wine
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# shellcheck disable=SC2054  # the commas are Wine's
wine_env=(env WINEPREFIX="$wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)

# The command that runs one program of the target here.
runner_of() {
  case $1 in
    arm64) echo "qemu-aarch64 -L /usr/aarch64-linux-gnu" ;;
    mingw*) echo "${wine_env[*]} $wine64" ;;
  esac
}

start_wine() {
  [[ -n "${wine_started:-}" ]] && return 0
  # A prefix of our own, set up by programs that go on after wineboot returns: wait for them.
  "${wine_env[@]}" "$wine64" wineboot --init >"$dir/logs/wineboot.log" 2>&1
  WINEPREFIX="$wineprefix" "$wineserver" -w
  # Then a server that stays up: one that quits between two programs can drop the next one's
  # connection while it shuts down.
  WINEPREFIX="$wineprefix" "$wineserver" -p >>"$dir/logs/wineboot.log" 2>&1
  wine_started=1
}
stop_wine() {
  [[ -n "${wine_started:-}" ]] && WINEPREFIX="$wineprefix" "$wineserver" -k 2>/dev/null
  return 0
}
trap stop_wine EXIT

# Runs one GoogleTest program; adds its passed and failed tests to the target's counts.
run_gtest() {
  local program=$1 log=$2 runner
  runner=$(runner_of "$target")
  # shellcheck disable=SC2086
  $runner "$program" --gtest_color=no >"$log" 2>&1
  local status=$?
  local ok bad skip
  ok=$(tr -d '\r' <"$log" | sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' | tail -n 1)
  bad=$(tr -d '\r' <"$log" | sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' |
    tail -n 1)
  skip=$(tr -d '\r' <"$log" | sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?, listed below.*/\1/p' |
    tail -n 1)
  passed=$((passed + ${ok:-0}))
  failed=$((failed + ${bad:-0}))
  skipped=$((skipped + ${skip:-0}))
  if [[ $status -ne 0 || -z "$ok" ]]; then
    say "$target: $(basename "$program") failed (exit $status), see $log"
    tr -d '\r' <"$log" | grep -E '^\[  FAILED  \]|Failure|error' | head -n 20
    [[ -n "$bad" ]] || failed=$((failed + 1))
  fi
}

native_scenes() {
  if [[ -z "${KURVIX_NATIVE_RENDER:-}" ]]; then
    if [[ ! -f "$root/build/build.ninja" ]]; then
      cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ||
        fail "cannot configure the build for this machine"
    fi
    # kurvix-render brings the worksheet program up to date with it.
    cmake --build "$root/build" -j "$jobs" --target kurvix-render >/dev/null ||
      fail "cannot build kurvix-render for this machine"
  fi
  local table
  for table in "${tables[@]}"; do
    "$root/scripts/render-scenes.sh" "$native" "$root/tests/scenes/$table.txt" \
      >"$dir/$table-native.txt" || fail "no scenes of $table drawn on this machine"
  done
}

# The table of worksheets drawn here, once, for the targets that draw worksheets.
native_worksheets() {
  [[ -n ${native_worksheets_drawn:-} ]] && return 0
  native_worksheets_drawn=1
  local start=$SECONDS
  "$root/scripts/cross/worksheet-table.sh" "$native" "$worksheets" "$dir/worksheets-native" ||
    fail "no worksheets drawn on this machine"
  say "the table of worksheets drawn here in $((SECONDS - start)) s"
}

# The table of worksheets drawn by the target's kurvix-render: the same files, byte for byte,
# and the same messages and exit statuses as here.
compare_worksheets() {
  local runner=$1 render=$2 start=$SECONDS
  native_worksheets
  say "$target: the table of worksheets"
  "$root/scripts/cross/worksheet-table.sh" "$runner $render" "$worksheets" \
    "$dir/worksheets-$target"
  if "$root/scripts/cross/worksheet-table.sh" --compare "$dir/worksheets-native" \
      "$dir/worksheets-$target" >"$dir/logs/worksheets-$target.diff"; then
    passed=$((passed + 1))
    say "$target: every worksheet file the same as this machine's" \
      "($(find "$dir/worksheets-native" -type f | wc -l) files, $((SECONDS - start)) s)"
  else
    say "$target: worksheet files that differ from this machine's" \
      "(see $dir/logs/worksheets-$target.diff):"
    head -n 20 "$dir/logs/worksheets-$target.diff"
    failed=$((failed + 1))
  fi
}

# The worksheet's fonts, where a Windows build of the worksheet program reads them: in a folder
# beside it, as the packages have them.
windows_fonts() {
  mkdir -p "$1/fonts" &&
    cp /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf \
      /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf "$1/fonts/"
}

# --- One target --------------------------------------------------------------------------------

cross_target() {
  local toolchain build prefix start=$SECONDS
  toolchain=$(toolchain_of "$target")
  prefix=$dir/deps/$(basename "$toolchain" .cmake)
  build=$dir/$target
  local options=(-DKURVIX_WINDOWS=OFF -DKURVIX_BENCH=OFF -DKURVIX_FUZZ=OFF)
  [[ $target == mingw-soft ]] && options+=("$soft_option")
  [[ $target == mingw-portable ]] && options+=(-DKURVIX_PORTABLE_ONLY=ON)
  local qt='' tests='engine|app' text=''
  if [[ $target == mingw-desktop ]]; then
    say "$target: Qt"
    qt=$("$root/scripts/cross/qt-mingw.sh" | tail -n 1) || { say "$target: no Qt"; return 1; }
    # Its moc, rcc and uic are the host's; pkg-config finds none of the host's libraries.
    options=(-DKURVIX_BENCH=OFF -DKURVIX_FUZZ=OFF
             -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake")
    export PKG_CONFIG_LIBDIR=$dir/no-pkg-config PKG_CONFIG_PATH=
    tests='engine|app|windows'
    # Qt's offscreen platform on Windows reads its fonts from one folder: the window tests'
    # faces are the Liberation ones, as on Linux (tests/windows/test_main.cpp).
    export KURVIX_TEST_FONTDIR=Z:/usr/share/fonts/truetype/liberation
  fi

  say "$target: libraries"
  fetch_source zlib && fetch_source libpng1.6
  build_deps "$toolchain" "$prefix" "$dir/logs/deps-$target.log" ||
    { say "$target: cannot build the libraries, see $dir/logs/deps-$target.log"; return 1; }
  # The worksheet's libraries, kept between runs (see scripts/cross/text-libs.sh).
  if [[ $target == mingw || $target == mingw-desktop || $target == arm64 ]]; then
    local text_start=$SECONDS
    text=$("$root/scripts/cross/text-libs.sh" "${target%-desktop}" | tail -n 1) ||
      { say "$target: no libraries for the worksheet program"; return 1; }
    say "$target: the worksheet's libraries ready in $((SECONDS - text_start)) s"
    prefix+=";$text"
  fi

  say "$target: build"
  # What pkg-config found in libraries built before is kept in the cache: libraries built again
  # elsewhere (a new version or recipe) are looked for anew.
  if [[ $(cat "$build/.libraries" 2>/dev/null) != "$prefix${qt:+;$qt}" ]]; then
    rm -f "$build/CMakeCache.txt"
    mkdir -p "$build" && echo "$prefix${qt:+;$qt}" >"$build/.libraries"
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$prefix${qt:+;$qt}" \
    -DKURVIX_CROSS_DEPS="$prefix${qt:+;$qt}" \
    -DKURVIX_WINEPREFIX="$wineprefix" "${options[@]}" >"$dir/logs/build-$target.log" 2>&1 || {
    say "$target: configure failed, see $dir/logs/build-$target.log"; return 1; }
  # The test programs are the executables under tests/engine, the start-up's under tests/app,
  # for mingw-desktop the window tests under tests/windows, and for mingw and arm64 the
  # worksheet library's under tests/worksheet.
  [[ -n $text && $target != mingw-desktop ]] && tests+='|worksheet'
  local programs=()
  mapfile -t programs < <(ninja -C "$build" -t targets all |
    sed -nE "s/^(tests\/($tests)\/[^:[]*): CXX_EXECUTABLE_LINKER.*/\1/p" |
    grep -v windows_grabs)  # not a test: it saves the windows' pictures
  [[ ${#programs[@]} -gt 0 ]] || { say "$target: no engine test programs found"; return 1; }
  local render=tools/kurvix-render
  [[ $target == mingw* ]] && render+=.exe
  local desktop=()
  [[ $target == mingw-desktop ]] && desktop=(app/kurvix.exe)
  local worksheet=''
  if [[ -n $text ]]; then
    # The worksheet program, which kurvix-render runs from its own folder.
    worksheet=tools/kurvix-worksheet
    [[ $target == mingw* ]] && worksheet+=.exe
    ninja -C "$build" -t targets all | grep "^$worksheet:" >/dev/null || {
      say "$target: configure found no worksheet libraries, see $dir/logs/build-$target.log"
      return 1
    }
    if [[ $target == mingw* ]]; then
      windows_fonts "$build/tools" && windows_fonts "$build/tests/worksheet" ||
        { say "$target: no fonts for the worksheet"; return 1; }
    fi
  fi
  cmake --build "$build" -j "$jobs" --target "$render" ${worksheet:+"$worksheet"} \
    "${desktop[@]}" "${programs[@]}" \
    >>"$dir/logs/build-$target.log" 2>&1 || {
    say "$target: build failed, see $dir/logs/build-$target.log"
    grep -E 'error|Error' "$dir/logs/build-$target.log" | head -n 20
    return 1
  }

  [[ $target == mingw* ]] && start_wine
  say "$target: engine tests"
  local program
  for program in "${programs[@]}"; do
    run_gtest "$build/$program" "$dir/logs/$target-$(basename "$program").log"
  done
  local dpi
  if [[ $target == mingw-desktop ]]; then
    for dpi in 96 144; do
      # The About text at the other common densities, as ctest runs it on Linux.
      KURVIX_TEST_SCREEN=$root/tests/windows/offscreen_screen_${dpi}dpi.json \
        GTEST_FILTER=AboutBoxTest.EveryLineOfTheTextIsFullyVisible \
        run_gtest "$build/tests/windows/windows_tests.exe" "$dir/logs/$target-about-${dpi}dpi.log"
    done
  fi

  say "$target: kurvix-render on the tables of scenes"
  local table
  for table in "${tables[@]}"; do
    # Windows ends lines with CR LF; the texts themselves must be the same.
    "$root/scripts/render-scenes.sh" "$(runner_of "$target") $build/$render" \
      "$root/tests/scenes/$table.txt" | tr -d '\r' >"$dir/$table-$target.txt"
    if diff -u "$dir/$table-native.txt" "$dir/$table-$target.txt" \
        >"$dir/logs/$table-$target.diff"; then
      passed=$((passed + 1))
    else
      say "$target: kurvix-render prints something else than on this machine for $table:"
      # Where it starts, then what the target printed instead.
      head -n 12 "$dir/logs/$table-$target.diff"
      grep -m 20 '^+' "$dir/logs/$table-$target.diff"
      failed=$((failed + 1))
    fi
  done

  # The PNG writer, with the libraries built for the target: the same pixels as here.
  local scene=(--figure ellipse --field 3 --field 2 --size 320x240 --repaint)
  local runner
  runner=$(runner_of "$target")
  rm -f "$dir/$target.png" "$dir/native.png"
  # shellcheck disable=SC2086
  if $runner "$build/$render" "${scene[@]}" --png "$dir/$target.png" >/dev/null 2>&1 &&
      "$native" "${scene[@]}" --png "$dir/native.png" >/dev/null &&
      [[ $(identify -format '%#' "$dir/$target.png") == \
         $(identify -format '%#' "$dir/native.png") ]]; then
    passed=$((passed + 1))
  else
    say "$target: the PNG file differs from this machine's (or was not written)"
    failed=$((failed + 1))
  fi
  # --help lists the worksheet's options where the worksheet program was built, and only there.
  local help listed=no
  # shellcheck disable=SC2086
  help=$($runner "$build/$render" --help 2>/dev/null | tr -d '\r')
  grep -q -- '--pdf FILE' <<<"$help" && listed=yes
  if [[ -n $help && $listed == "$([[ -n $worksheet ]] && echo yes || echo no)" ]]; then
    passed=$((passed + 1))
  else
    say "$target: --help lists worksheets: $listed, the worksheet program was built:" \
      "$([[ -n $worksheet ]] && echo yes || echo no)"
    failed=$((failed + 1))
  fi
  # The packages' build is checked where it is installed (scripts/cross/windows-install-check.sh).
  # On arm64 the worksheet program itself: kurvix-render starts it, which the emulator cannot
  # follow into another arm64 program.
  if [[ -n $worksheet && $target != mingw-desktop ]]; then
    compare_worksheets "$runner" "$build/$([[ $target == arm64 ]] && echo "$worksheet" || echo "$render")"
  fi
  say "$target: $passed passed, $failed failed, $skipped skipped in $((SECONDS - start)) s"
}

# --- The desktop program on arm64 --------------------------------------------------------------

# The version of a package in the arm64 root, from the root's stamp.
sysroot_version() { sed -n "s/^$1 //p" "$2/.stamp"; }

# Everything built against Debian's arm64 packages and run under qemu-aarch64, from ctest in
# the build: the program's tests start it through the emulator as the toolchain file names it.
arm64_desktop_target() {
  local start=$SECONDS sysroot=$dir/sysroot-arm64 build=$dir/arm64-desktop
  local toolchain=$root/cmake/toolchains/aarch64-linux-gnu-sysroot.cmake
  local log=$dir/logs/build-$target.log
  "$root/scripts/install-deps.sh" packages qt6-base-dev qt6-base-dev-tools python3 xvfb xauth \
    openbox xdotool xclip x11-utils imagemagick locales librsvg2-bin ||
    { say "$target: cannot install the tools"; return 1; }

  say "$target: Debian's arm64 packages"
  "$root/scripts/cross/arm64-sysroot.sh" "$sysroot" || return 1
  # moc, rcc and uic are the host's: the root's Qt must be the very same version. A root made
  # before the host's Qt changed is made again from the current packages first.
  local host_qt root_qt
  host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
  root_qt=$(sysroot_version libqt6core6 "$sysroot")
  if [[ $root_qt != "$host_qt" ]]; then
    say "$target: the arm64 root has Qt $root_qt, this machine $host_qt: making the root again"
    rm -f "$sysroot/.stamp"
    "$root/scripts/cross/arm64-sysroot.sh" "$sysroot" || return 1
    root_qt=$(sysroot_version libqt6core6 "$sysroot")
  fi
  if [[ $root_qt != "$host_qt" ]]; then
    say "$target: Debian's arm64 Qt is $root_qt but this machine's Qt tools are $host_qt;" \
      "moc's output must match the libraries: bring this machine's Qt to $root_qt" \
      "(apt-get install qt6-base-dev qt6-base-dev-tools)"
    return 1
  fi
  # The locales of the locale tests, in the root, where the target's C library looks for them.
  local name
  for name in de_DE ps_AF; do
    [[ -d $sysroot/usr/lib/locale/$name.utf8 ]] && continue
    mkdir -p "$sysroot/usr/lib/locale"
    localedef -i "$name" -f UTF-8 --no-archive "$sysroot/usr/lib/locale/$name.utf8" ||
      [[ -d $sysroot/usr/lib/locale/$name.utf8 ]] || { say "$target: cannot make $name"; return 1; }
  done

  # The worksheet's libraries, built as for the arm64 target (Debian's arm64 Cairo fuses
  # multiply-adds, see scripts/cross/text-libs.sh), in the root under their own path, where
  # pkg-config finds them through the root.
  local text
  text=$("$root/scripts/cross/text-libs.sh" arm64 | tail -n 1) ||
    { say "$target: no libraries for the worksheet program"; return 1; }
  if ! cmp -s "$text/versions" "$sysroot$text/versions"; then
    rm -rf "$sysroot$text" && mkdir -p "$sysroot$text" && cp -a "$text/." "$sysroot$text/" ||
      { say "$target: cannot copy the worksheet's libraries into the root"; return 1; }
  fi

  say "$target: build"
  # What pkg-config found before is kept in the cache: libraries built anew are looked for anew.
  if [[ $(cat "$build/.libraries" 2>/dev/null) != "$text" ]]; then
    rm -f "$build/CMakeCache.txt"
    mkdir -p "$build" && echo "$text" >"$build/.libraries"
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DKURVIX_ARM64_SYSROOT="$sysroot" -DKURVIX_ARM64_TEXT_LIBS="$text" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKURVIX_BENCH=OFF \
    -DKURVIX_FUZZ=OFF >"$log" 2>&1 || { say "$target: configure failed, see $log"; return 1; }
  cmake --build "$build" -j "$jobs" >>"$log" 2>&1 || {
    say "$target: build failed, see $log"
    grep -E 'error|Error' "$log" | head -n 20
    return 1
  }

  say "$target: every test under qemu-aarch64"
  local tests=$dir/logs/$target-ctest.log line
  # The README's screenshot stays the one of this machine's build. The tests of the worksheet
  # programs start kurvix-render, which starts the worksheet program: an arm64 program the
  # emulator cannot follow into (the table of worksheets below runs the worksheet program
  # itself, and every worksheet test of the library runs).
  local processes='^(Worksheet|WorksheetProcess|WorksheetFonts)\.'
  env -u KURVIX_WRITE_SCREENSHOTS KURVIX_REQUIRE_LOCALES=1 KURVIX_SVG_TOOLS_REQUIRED=1 \
    ctest --test-dir "$build" -j "$jobs" --output-on-failure -E "$processes" >"$tests" 2>&1
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$tests" | tail -n 1)
  if [[ -z $line ]]; then
    say "$target: ctest did not finish, see $tests"
    failed=$((failed + 1))
  else
    local total bad
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    skipped=$((skipped + $(grep -c '(Skipped)' "$tests")))
    [[ $bad -eq 0 ]] || { say "$target: failed tests, see $tests"; sed -n '/tests failed out of/,$p' "$tests"; }
  fi

  # The worksheets, drawn by the worksheet program itself: kurvix-render hands them over by
  # starting it, which the emulator cannot follow into another arm64 program.
  if [[ -x $build/tools/kurvix-worksheet ]]; then
    compare_worksheets "qemu-aarch64 -L $sysroot" "$build/tools/kurvix-worksheet"
  else
    say "$target: no worksheet program was built (see $log)"
    failed=$((failed + 1))
  fi
  say "$target: $passed passed, $failed failed, $skipped skipped in $((SECONDS - start)) s"
}

native_scenes
total_failed=0
for target in "${targets[@]}"; do
  case $target in
    arm64 | mingw | mingw-soft | mingw-portable | arm64-desktop | mingw-desktop) ;;
    *) fail "unknown target '$target' (arm64, mingw, mingw-soft, mingw-portable, arm64-desktop, \
mingw-desktop)" ;;
  esac
  passed=0
  failed=0
  skipped=0
  if [[ $target == arm64-desktop ]]; then
    arm64_desktop_target || failed=$((failed + 1))
  else
    cross_target || failed=$((failed + 1))
  fi
  [[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
  total_failed=$((total_failed + failed))
done
[[ $total_failed -eq 0 ]]
