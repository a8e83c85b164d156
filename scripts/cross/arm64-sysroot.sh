#!/usr/bin/env bash
# Makes a root of Debian's arm64 packages for building and running the desktop program on arm64:
# Qt, GoogleTest, libpng, xcb and the fonts the window tests expect, with everything they need.
# The host's dpkg is never touched: apt runs with a configuration of its own (arm64 as its only
# architecture, its own lists and an empty list of installed packages), downloads the packages
# and they are unpacked into the folder.
#   arm64-sysroot.sh SYSROOT
#   KURVIX_DEB_CACHE   where apt's lists and the downloaded packages are kept, shared by every
#                      clone of the tree (default ${XDG_CACHE_HOME:-~/.cache}/kurvix/debian-arm64)
# SYSROOT/.stamp names the recipe and the version of every package in it; while the recipe is the
# same, a second run keeps the folder as it is and goes to no server.
set -euo pipefail
sysroot=${1:?usage: arm64-sysroot.sh SYSROOT}
cache=${KURVIX_DEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kurvix/debian-arm64}

# What the build and the tests need; apt adds what these depend on.
wanted=(qt6-base-dev qt6-qpa-plugins libgtest-dev libpng-dev libxcb1-dev
        fonts-liberation fonts-dejavu-core)
# Dependencies that neither the build nor the programs use: interpreters, the package tools,
# Mesa's drivers (the programs paint in software) and the compiler packages that the cross
# compiler of the host brings itself.
unwanted='^(python3.*|libpython3.*|perl|perl-base|perl-modules.*|libperl.*|dpkg|dpkg-dev|debconf|'\
'libdpkg-perl|mesa-va-drivers|mesa-vdpau-drivers|mesa-vulkan-drivers|libgl1-mesa-dri|'\
'libllvm.*|libz3-.*|gcc-12|g\+\+-12|cpp-12|cpp|gcc|g\+\+|binutils.*|libgcc-12-dev|libstdc\+\+-12-dev|'\
'libasan.*|liblsan.*|libtsan.*|libubsan.*|libhwasan.*|libitm.*|libcc1-.*|libisl.*|libmpc.*|'\
'libmpfr.*|libgprofng.*|libctf.*|libbinutils|libjansson.*|libsframe.*|tar|sysvinit-utils|lsb-base)$'
# Raise when what goes into the folder changes, so that kept folders are made again.
recipe="recipe 1: ${wanted[*]}"

say() { echo "arm64-sysroot: $*"; }
fail() { echo "arm64-sysroot: $*" >&2; exit 1; }

if [[ -f $sysroot/.stamp && $(head -n 1 "$sysroot/.stamp") == "$recipe" ]]; then
  exit 0
fi

# --- apt of our own ----------------------------------------------------------------------------

# Clones that make their roots at the same time take turns at the shared lists and packages.
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
mkdir -p "$cache/etc/sources.list.d" "$cache/etc/preferences.d" "$cache/state/lists/partial" \
  "$cache/apt-cache/archives/partial" "$cache/debs"
: >"$cache/state/status"
# The host's Debian sources (a local mirror stays in use), binary packages only.
rm -f "$cache/etc/sources.list.d/"*
for list in /etc/apt/sources.list.d/*.sources; do
  [[ -f $list ]] && sed -E 's/^Types:.*/Types: deb/' "$list" >"$cache/etc/sources.list.d/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $list ]] && sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}/deb /p' "$list" \
    >>"$cache/etc/sources.list.d/one-line.list"
done
if ! grep -qs '^URIs:\|^deb ' "$cache/etc/sources.list.d/"*; then
  printf '%s\n' 'Types: deb' 'URIs: http://deb.debian.org/debian' \
    'Suites: bookworm bookworm-updates' 'Components: main' '' 'Types: deb' \
    'URIs: http://deb.debian.org/debian-security' 'Suites: bookworm-security' 'Components: main' \
    >"$cache/etc/sources.list.d/debian.sources"
fi
cat >"$cache/apt.conf" <<EOF
APT::Architecture "arm64";
APT::Architectures { "arm64"; };
APT::Install-Recommends "false";
APT::Get::List-Cleanup "true";
Dir::State "$cache/state";
Dir::State::status "$cache/state/status";
Dir::Cache "$cache/apt-cache";
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$cache/etc/sources.list.d";
Dir::Etc::Preferences "/dev/null";
Dir::Etc::PreferencesParts "$cache/etc/preferences.d";
Acquire::Languages "none";
DPkg::Lock::Timeout "900";
EOF
export APT_CONFIG=$cache/apt.conf

say "package lists for arm64"
apt-get update -q >"$cache/update.log" 2>&1 || { cat "$cache/update.log" >&2; fail "apt-get update failed"; }

# The closure of the wanted packages as apt would install it on an empty arm64 system.
mapfile -t closure < <(apt-get install -s -q "${wanted[@]}" 2>"$cache/resolve.log" |
  sed -nE 's/^Inst ([^ ]+) \(([^ ]+) .*/\1 \2/p' | sort)
[[ ${#closure[@]} -gt 0 ]] || { cat "$cache/resolve.log" >&2; fail "apt cannot resolve ${wanted[*]}"; }
packages=()
for entry in "${closure[@]}"; do
  [[ ${entry%% *} =~ $unwanted ]] || packages+=("$entry")
done

# Downloads what the cache lacks; a package's file name carries its version.
file_of() { echo "$cache/debs/${1}_${2/:/%3a}_arm64.deb"; }
file_of_all() { echo "$cache/debs/${1}_${2/:/%3a}_all.deb"; }
missing=()
for entry in "${packages[@]}"; do
  read -r name version <<<"$entry"
  [[ -f $(file_of "$name" "$version") || -f $(file_of_all "$name" "$version") ]] ||
    missing+=("$name=$version")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  say "downloading ${#missing[@]} of ${#packages[@]} packages"
  (cd "$cache/debs" && apt-get download -q "${missing[@]}") >"$cache/download.log" 2>&1 ||
    { tail -n 20 "$cache/download.log" >&2; fail "cannot download the packages"; }
fi

# --- the folder ------------------------------------------------------------------------------

say "unpacking ${#packages[@]} packages into $sysroot"
rm -rf "$sysroot"
mkdir -p "$sysroot"
for entry in "${packages[@]}"; do
  read -r name version <<<"$entry"
  deb=$(file_of "$name" "$version")
  [[ -f $deb ]] || deb=$(file_of_all "$name" "$version")
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$sysroot" --exclude=./usr/share/doc \
    --exclude=./usr/share/man --exclude=./usr/share/locale --exclude=./usr/share/info ||
    fail "cannot unpack $deb"
done
# Links that name a path from the root must stay inside the folder.
while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  [[ $target == /* ]] || continue
  ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
done < <(find "$sysroot" -type l -print0)

{
  echo "$recipe"
  printf '%s\n' "${packages[@]}"
} >"$sysroot/.stamp"
say "$(du -sm "$sysroot" | cut -f 1) MB in $sysroot"
