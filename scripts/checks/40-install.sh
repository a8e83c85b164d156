#!/usr/bin/env bash
# Kurvix installed: an install into a temporary prefix, whose programs are then run (the
# renderer on every scene of the table, the program offscreen from its desktop entry); the
# desktop entry, AppStream metadata, icons and man pages checked with the distribution's
# validators; then the Debian package built, checked with lintian, and installed with apt,
# started from its desktop entry and removed again inside a throwaway Debian 12 root
# (scripts/throwaway-root.sh): this machine's own packages, a kurvix installed on it included,
# are never touched.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
jobs=${KURVIX_JOBS:-$(nproc)}
"$root/scripts/install-deps.sh" build || exit 1
"$root/scripts/install-deps.sh" packages desktop-file-utils appstream librsvg2-bin lintian \
  dpkg-dev man-db python3 weston qt6-wayland xvfb x11-utils xdotool || exit 1

app_id=org.kurvix.Kurvix
build=$root/build
work=$(mktemp -d)
prefix=$work/prefix
trap 'rm -rf "$work"' EXIT

# A PNG file whose header gives the size WIDTH x HEIGHT.
png_size() {
  python3 - "$@" <<'PY'
import struct, sys
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    head = f.read(24)
if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
    sys.exit(f"{path}: not a PNG file")
size = struct.unpack(">II", head[16:24])
if size != (width, height):
    sys.exit(f"{path}: {size[0]}x{size[1]}, not {width}x{height}")
PY
}

passed=0
failed=0
# Runs one named check and counts it.
check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    failed=$((failed + 1))
  fi
}

# The normal build, brought up to date (scripts/test.sh has built it already).
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  (cd "$root" && cmake --preset default >/dev/null) || exit 1
fi
cmake --build "$build" -j "$jobs" >/dev/null || exit 1

installed_files() {
  cmake --install "$build" --prefix "$prefix" >/dev/null || return 1
  local expected=(bin/kurvix bin/kurvix-render libexec/kurvix/kurvix-worksheet
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
    share/icons/hicolor/scalable/apps/$app_id.svg
    share/man/man1/kurvix.1.gz share/man/man1/kurvix-render.1.gz
    share/doc/kurvix/copyright share/doc/kurvix/changelog.gz)
  local size
  for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
  done
  diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort)
}

# The scenes of the table drawn by another kurvix-render give the same lines as the build's
# (render-scenes.sh fails, rather than print nothing twice, when there are no scenes to draw).
draws_like_build() {
  "$root/scripts/render-scenes.sh" "$build/tools/kurvix-render" >"$work/scenes-build.txt" &&
    "$root/scripts/render-scenes.sh" "$1" >"$work/scenes-other.txt" || return 1
  diff "$work/scenes-build.txt" "$work/scenes-other.txt" >"$work/scenes.diff" ||
    { head -n 20 "$work/scenes.diff"; return 1; }
}

# The example parabola to a PNG: its two roots reported, a frame of the default size written.
renders_example_png() {
  local png=$work/parabola.png out
  out=$("$1" --figure parabola --field 1 --field -3 --field 2 --png "$png") || return 1
  grep -qx 'INFO:root 1: 1.00000000' <<<"$out" && grep -qx 'INFO:root 2: 2.00000000' <<<"$out" ||
    { echo "$out"; return 1; }
  png_size "$png" 393 353
}

# Starts the program the way the desktop's menu does: the Exec line of the installed desktop
# entry, looked up on PATH. It must come up and still be running after a second.
starts_from_desktop_entry() {
  local desktop=$1 bindir=$2 exec_line pid status
  exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1 | sed 's/ *%[fFuUick]//g')
  [[ -n "$exec_line" ]] || { echo "no Exec line in $desktop"; return 1; }
  [[ $(PATH=$bindir:/usr/bin:/bin command -v "${exec_line%% *}") == "$bindir/kurvix" ]] ||
    { echo "Exec=$exec_line does not start $bindir/kurvix"; return 1; }
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY PATH="$bindir:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen \
    $exec_line >"$work/kurvix.log" 2>&1 &
  pid=$!
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "kurvix ended by itself with status $?:"
    cat "$work/kurvix.log"
    return 1
  fi
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  [[ $status -eq 143 ]] || { echo "kurvix ended with status $status"; return 1; }
  ! grep -E 'qt\.|QWidget|Cannot|Could not|failed' "$work/kurvix.log" ||
    { echo "kurvix complained on its error output"; return 1; }
}

# On Wayland the compositor finds the menu entry and icon of a window by the application id the
# program announces: it must be the desktop entry's name.
announces_desktop_entry_on_wayland() {
  local runtime weston_pid app_id_seen
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-kurvix \
    --idle-time=0 >"$work/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 50); do [[ -S $runtime/wayland-kurvix ]] && break; sleep 0.1; done
  app_id_seen=$(env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-kurvix \
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 timeout 5 "$1" 2>&1 |
    sed -n 's/.*set_app_id("\([^"]*\)").*/\1/p' | head -n 1)
  kill "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  rm -rf "$runtime"
  [[ "$app_id_seen.desktop" == "$(basename "$2")" ]] ||
    { echo "application id '$app_id_seen' does not name $(basename "$2")"; return 1; }
}

# On X11 the desktop finds the menu entry of a window by the class of its WM_CLASS, which the
# desktop entry names as StartupWMClass.
announces_wm_class_on_x11() {
  local wanted seen="" display id kurvix_pid
  wanted=$(sed -n 's/^StartupWMClass=//p' "$2")
  [[ -n "$wanted" ]] || { echo "no StartupWMClass in $2"; return 1; }
  # Xvfb picks a free display and tells its number.
  coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null; }
  read -r -t 10 display <&"${XVFB[0]}" || { echo "Xvfb did not start"; return 1; }
  DISPLAY=:$display "$1" >/dev/null 2>&1 &
  kurvix_pid=$!
  for _ in $(seq 50); do
    for id in $(DISPLAY=:$display xdotool search --name '^Kurvix$' 2>/dev/null); do
      seen=$(DISPLAY=:$display xprop -id "$id" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
      [[ -n "$seen" ]] && break 2
    done
    sleep 0.1
  done
  kill "$kurvix_pid" "$XVFB_PID" 2>/dev/null
  wait "$kurvix_pid" "$XVFB_PID" 2>/dev/null
  [[ "$seen" == "$wanted" ]] || { echo "WM_CLASS class '$seen', StartupWMClass '$wanted'"; return 1; }
}

desktop_entry_valid() {
  local out
  out=$(desktop-file-validate "$1" 2>&1) || { echo "$out"; return 1; }
  # The three categories are wanted; the hint that two of them are main categories is not a fault.
  ! grep -v 'contains more than one main category' <<<"$out" | grep . ||
    { echo "desktop-file-validate has remarks"; return 1; }
}

metainfo_valid() {
  appstreamcli validate --no-net --strict "$1/share/metainfo/$app_id.metainfo.xml" >"$work/as.log" &&
    appstreamcli validate-tree --no-net --strict "$1" >>"$work/as.log" || { cat "$work/as.log"; return 1; }
}

# Each hicolor PNG has the size its folder names; the scalable icon renders.
icons_sized() {
  local png size ok=0
  for png in "$1"/share/icons/hicolor/*x*/apps/$app_id.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    png_size "$png" "${size%x*}" "${size#*x}" || ok=1
  done
  rsvg-convert --width=64 --height=64 "$1/share/icons/hicolor/scalable/apps/$app_id.svg" \
    -o "$work/icon.png" || ok=1
  return $ok
}

# Each man page formats without a warning and has the sections a reader looks for.
man_pages_read() {
  local page section ok=0 text
  for page in "$1"/share/man/man1/*.1.gz; do
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
      >/dev/null 2>"$work/man.log" || ok=1
    [[ -s "$work/man.log" ]] && { cat "$work/man.log"; ok=1; }
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' EXAMPLES; do
      grep -q "^$section\$" <<<"$text" || { echo "$page: no $section"; ok=1; }
    done
  done
  return $ok
}

# Every option the renderer accepts is explained in its man page: each has a paragraph of the
# OPTIONS list that starts with it ("--size width x height", "-h, --help"). The options are
# those the installed renderer's --help names or, from a renderer without --help, the option
# names its parser's source holds as strings. No option found is a failure.
render_options_documented() {
  local page=$1/share/man/man1/kurvix-render.1.gz parser=$root/scene/render_options.cpp
  local text help options from option ok=0
  text=$(MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
  [[ -n "$text" ]] || { echo "$page does not format"; return 1; }
  if help=$("$1/bin/kurvix-render" --help 2>/dev/null); then
    from="kurvix-render --help"
    options=$(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u)
  elif [[ -f "$parser" ]]; then
    from=$parser
    options=$(grep -oE '"--[a-z][a-z0-9-]*"' "$parser" | tr -d '"' | sort -u)
  else
    echo "kurvix-render has no --help and its parser is not at $parser"
    return 1
  fi
  [[ -n "$options" ]] || { echo "no option found in $from"; return 1; }
  for option in $options; do
    grep -qE -- "^ +(-[[:alnum:]], +)?$option( |=|,|\$)" <<<"$text" ||
      { echo "kurvix-render.1 does not explain $option"; ok=1; }
  done
  echo "options of $from:" $options
  return $ok
}

# The renderer's SYNOPSIS names every option its --help names.
render_synopsis_complete() {
  local page=$1/share/man/man1/kurvix-render.1.gz synopsis options option ok=0
  # man justifies the lines with tabs as well as blanks
  synopsis=$(MANWIDTH=200 man -l "$page" 2>/dev/null | col -b | tr '\t' ' ' |
    sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p')
  options=$("$1/bin/kurvix-render" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
  [[ -n $synopsis && -n $options ]] || { echo "no SYNOPSIS in $page or no option in --help"; return 1; }
  for option in $options; do
    grep -qE -- "(^|[[ |])$option( |\]|\||\$)" <<<"$synopsis" ||
      { echo "the SYNOPSIS of kurvix-render.1 lacks $option"; ok=1; }
  done
  return $ok
}

# Every example of the renderer's man page runs and succeeds with the installed renderer.
render_examples_run() {
  local page=$1/share/man/man1/kurvix-render.1.gz ok=0 example count=0
  while IFS= read -r -d '' example; do
    count=$((count + 1))
    (cd "$work" && PATH=$1/bin:$PATH bash -euo pipefail -c "$example" >/dev/null) ||
      { echo "example fails: $example"; ok=1; }
  done < <(zcat "$page" | python3 -c '
import re, sys
roff = sys.stdin.read()
for block in re.findall(r"^\.EX\n(.*?)^\.EE", roff, re.S | re.M):
    text = block.replace("\\-", "-").replace("\\(aq", "\x27").replace("\\e", "\\")
    sys.stdout.write(text + "\0")')
  [[ $count -gt 0 ]] || { echo "no examples found"; return 1; }
  return $ok
}

project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# The program's version, its newest release in the metadata and in the package's changelog and
# its man pages agree.
versions_agree() {
  local metainfo changelog pages
  metainfo=$(grep -o '<release version="[^"]*"' "$1/share/metainfo/$app_id.metainfo.xml" |
    head -n 1 | cut -d'"' -f2)
  changelog=$(zcat "$1/share/doc/kurvix/changelog.gz" | head -n 1 | sed -n 's/^kurvix (\([^)]*\)).*/\1/p')
  pages=$(zcat "$1"/share/man/man1/*.1.gz | sed -n 's/^\.TH .* "Kurvix \([^"]*\)".*/\1/p' | sort -u)
  [[ $metainfo == "$project_version" && $changelog == "$project_version" &&
     $pages == "$project_version" ]] ||
    { echo "project $project_version, metainfo $metainfo, changelog $changelog, man pages $pages"; return 1; }
}

echo "== install into a temporary prefix"
check "cmake --install puts the programs, desktop entry, metainfo, icons and man pages in place" \
  installed_files
check "the installed kurvix-render draws the example parabola to a PNG" \
  renders_example_png "$prefix/bin/kurvix-render"
check "the installed kurvix-render draws every scene as the build does" \
  draws_like_build "$prefix/bin/kurvix-render"
check "the installed kurvix starts offscreen from the desktop entry's Exec line" \
  starts_from_desktop_entry "$prefix/share/applications/$app_id.desktop" "$prefix/bin"
check "the installed kurvix announces its desktop entry's name on Wayland" \
  announces_desktop_entry_on_wayland "$prefix/bin/kurvix" "$prefix/share/applications/$app_id.desktop"
check "the installed kurvix's windows carry the desktop entry's StartupWMClass on X11" \
  announces_wm_class_on_x11 "$prefix/bin/kurvix" "$prefix/share/applications/$app_id.desktop"
check "desktop-file-validate passes the desktop entry" \
  desktop_entry_valid "$prefix/share/applications/$app_id.desktop"
check "appstreamcli passes the metainfo and the installed tree" metainfo_valid "$prefix"
check "the version is the same in the metadata, the changelog and the man pages" \
  versions_agree "$prefix"
check "the icons have the sizes of their folders" icons_sized "$prefix"
check "the man pages format cleanly with all their sections" man_pages_read "$prefix"
check "kurvix-render.1 explains every option" render_options_documented "$prefix"
check "kurvix-render.1's SYNOPSIS names every option" render_synopsis_complete "$prefix"
check "the examples of kurvix-render.1 run" render_examples_run "$prefix"

echo "== the Debian package"
deb=
make_package() {
  "$root/scripts/package-deb.sh" "$work/deb" >"$work/package.log" 2>&1 ||
    { tail -n 30 "$work/package.log"; return 1; }
  local debs=("$work"/deb/*.deb) version arch
  [[ ${#debs[@]} -eq 1 ]] || { echo "expected one package, found: ${debs[*]}"; return 1; }
  deb=${debs[0]}
  version=$(dpkg-deb -f "$deb" Version)
  arch=$(dpkg --print-architecture)
  [[ $(basename "$deb") == "kurvix_${version}_${arch}.deb" && $version == "$project_version" ]] ||
    { echo "package named $(basename "$deb"), version $version"; return 1; }
  # shlibdeps found the libraries the programs link to.
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libc6 libstdc++6 libpng16-16 libqt6core6 libqt6gui6 libqt6widgets6 \
    libcairo2 libfreetype6 libharfbuzz0b fonts-liberation fonts-dejavu-core; do
    tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$library" ||
      { echo "Depends lacks $library: $depends"; return 1; }
  done
}
lintian_clean() {
  lintian --allow-root --fail-on error --display-info "$deb" | tee "$work/lintian.log"
  [[ ${PIPESTATUS[0]} -eq 0 ]] || return 1
  # Informational tags only; a warning needs a reason in docs/packaging.md before it may stay.
  ! grep -E '^[EW]: ' "$work/lintian.log"
}
# The package installed with apt in a throwaway root: kurvix starts from its desktop entry there,
# kurvix-render draws every scene as the build does, the man page is found; then purged, and
# nothing of it is left. Runs as root inside the root (scripts/throwaway-root.sh), with this
# script's functions; prints "ok:"/"FAILED:" lines and ends with the counts "PASSED FAILED".
package_checks_in_root() {
  set -uo pipefail
  passed=0 failed=0
  export DEBIAN_FRONTEND=noninteractive
  installs_and_starts() {
    apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "$deb" \
      >"$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log"; return 1; }
    starts_from_desktop_entry "/usr/share/applications/$app_id.desktop" /usr/bin &&
      renders_example_png /usr/bin/kurvix-render &&
      draws_like_build /usr/bin/kurvix-render &&
      [[ $(man -w kurvix-render) == /usr/share/man/man1/kurvix-render.1.gz ]]
  }
  removes() {
    apt-get -o DPkg::Lock::Timeout=900 purge -y -q kurvix >"$work/apt.log" 2>&1 ||
      { tail -n 20 "$work/apt.log"; return 1; }
    [[ ! -e /usr/bin/kurvix && ! -e /usr/bin/kurvix-render &&
       ! -e /usr/share/applications/$app_id.desktop && ! -e /usr/libexec/kurvix ]] &&
      [[ -z $(dpkg-query -W -f='${db:Status-Status}' kurvix 2>/dev/null | grep -v not-installed) ]]
  }
  check "apt-get installs the package; kurvix starts from its desktop entry, kurvix-render draws" \
    installs_and_starts
  check "apt-get purges the package, leaving none of its files" removes
  echo "$passed $failed"
}
in_throwaway_root() {
  # The root comes with what the package depends on, so that its install reads no package list.
  local depends
  depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/ //g' | grep . |
    sort -u | paste -sd, -)
  {
    declare -p root build work app_id deb
    declare -f png_size check starts_from_desktop_entry renders_example_png draws_like_build \
      package_checks_in_root
    echo package_checks_in_root
  } >"$work/in-root.sh"
  "$root/scripts/throwaway-root.sh" --include "man-db,python3,$depends" --bind "$work" \
    --bind-ro "$root" -- bash "$work/in-root.sh" | tee "$work/in-root.log"
  local counts
  counts=$(tail -n 1 "$work/in-root.log")
  [[ $counts =~ ^[0-9]+\ [0-9]+$ ]] || { echo "FAILED: the throwaway root's checks did not run"; failed=$((failed + 1)); return; }
  passed=$((passed + ${counts% *}))
  failed=$((failed + ${counts#* }))
}
check "cpack makes kurvix_<version>_<arch>.deb with the libraries' packages as dependencies" \
  make_package
if [[ -n "$deb" ]]; then
  check "lintian reports no errors and no warnings" lintian_clean
  in_throwaway_root
fi

echo "install: $passed passed, $failed failed"
[[ -n "${KURVIX_CHECK_COUNTS:-}" ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
[[ $failed -eq 0 ]]
