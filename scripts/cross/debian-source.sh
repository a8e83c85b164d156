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
