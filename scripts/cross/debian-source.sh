# shellcheck shell=bash
# Sourced: lets apt fetch Debian's source packages.
#   enable_deb_src LOG NAME   adds deb-src lines for the binary ones, once, and updates apt's
#                            lists when they know no source of the package NAME yet

enable_deb_src() {
  local log=$1 name=$2 list=/etc/apt/sources.list.d/debian.sources changed=
  if [[ -f $list ]]; then
    if ! grep -q '^Types:.*deb-src' "$list"; then
      sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
      changed=$list
    fi
  elif [[ -f /etc/apt/sources.list ]] && ! grep -q '^deb-src ' /etc/apt/sources.list; then
    list=/etc/apt/sources.list.d/kurvix-deb-src.list
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$list"
    changed=$list
  fi
  # Lists without sources in them (a fresh machine, or deb-src added by hand).
  if [[ -n $changed ]] || ! apt-cache showsrc "$name" >/dev/null 2>&1; then
    apt-get -o DPkg::Lock::Timeout=900 update -q >>"$log" 2>&1
  fi
}

#   fetch_debian_source NAME DEST LOG   unpacks the newest version of the source package NAME
#                            that the mirror serves into DEST (Debian's patches applied), once
fetch_debian_source() {
  local name=$1 dest=$2 log=$3 version work
  [[ -f $dest/.unpacked ]] && return 0
  enable_deb_src "$log" "$name"
  work=$dest.download
  rm -rf "$work" "$dest"
  mkdir -p "$work"
  # Every version apt knows, newest first: a mirror may lack the newest one's files.
  while read -r version; do
    [[ -n $version ]] || continue
    if (cd "$work" && apt-get source -q --download-only "$name=$version") >>"$log" 2>&1; then
      (cd "$work" && dpkg-source --no-copy -x ./*.dsc "$dest") >>"$log" 2>&1 &&
        debian_patches_of_old_format "$work" "$dest" "$log" && touch "$dest/.unpacked" &&
        rm -rf "$work" && return 0
    elif unpack_orig_only "$work" "$dest" "$log"; then
      touch "$dest/.unpacked" && rm -rf "$work" && return 0
    fi
    rm -rf "${work:?}"/*
  done < <(apt-cache showsrc "$name" | sed -n 's/^Version: //p' | sort -ru -V)
  rm -rf "$work"
  return 1
}

#   debian_source_version NAME   the newest version of the source package NAME apt knows
debian_source_version() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -V | tail -n 1
}

# A source of the old format (1.0) leaves its quilt patches to the package's build: applied here.
debian_patches_of_old_format() {
  local work=$1 dest=$2 log=$3 patch
  grep -q '^Format: 1.0' "$work"/*.dsc 2>/dev/null || return 0
  [[ -f $dest/debian/patches/series ]] || return 0
  while read -r patch _; do
    [[ -n $patch && $patch != \#* ]] || continue
    patch -d "$dest" -p1 -N <"$dest/debian/patches/$patch" >>"$log" 2>&1 || return 1
  done <"$dest/debian/patches/series"
}

# A mirror that serves a 1.0 source's upstream tarball but not Debian's diff of it: the tarball,
# checked against the signed description's checksum, unpacked as it is (its diff only adds the
# packaging and the patches that build applies; the log says so).
unpack_orig_only() {
  local work=$1 dest=$2 log=$3 dsc orig sum
  dsc=$(compgen -G "$work/*.dsc" | head -n 1) || return 1
  grep -q '^Format: 1.0' "$dsc" || return 1
  orig=$(compgen -G "$work/*.orig.tar.*" | head -n 1) || return 1
  sum=$(sha256sum "$orig" | cut -d' ' -f1)
  grep -q "^ $sum [0-9]* $(basename "$orig")\$" "$dsc" || return 1
  echo "only the upstream tarball $(basename "$orig") (checksum of $(basename "$dsc")): no Debian diff on the mirror" >>"$log"
  mkdir -p "$dest" && tar -xf "$orig" -C "$dest" --strip-components=1
}
