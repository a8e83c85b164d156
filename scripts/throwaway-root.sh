#!/usr/bin/env bash
# Runs a command as root inside a throwaway Debian 12 root, so that what it installs, removes or
# creates there never reaches this machine: the root is unpacked afresh for each run from a
# cached minimal root (made once with mmdebstrap, with the packages asked for) and deleted after.
# Its mounts live in a mount namespace of their own and go with it.
#   throwaway-root.sh [--include PKG,PKG...] [--bind DIR]... [--bind-ro DIR]... -- COMMAND...
#     --include   packages the cached root is made with (each list is a root of its own)
#     --bind      a folder of this machine seen at the same path inside the root, writable
#     --bind-ro   the same, read-only
#   KURVIX_ROOT_CACHE   where the cached roots are kept (default /var/cache/kurvix/debian-root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
args=("$@")
include="" binds=() ro_binds=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --include) include=$2; shift 2 ;;
    --bind) binds+=("$2"); shift 2 ;;
    --bind-ro) ro_binds+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "throwaway-root.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[[ $# -gt 0 ]] || { echo "throwaway-root.sh: no command" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || exec sudo --preserve-env=KURVIX_ROOT_CACHE "$0" "${args[@]}"

# Inside a mount namespace of its own from here on: nothing mounted below is seen outside, and
# all of it goes when the namespace does.
if [[ -z ${KURVIX_IN_THROWAWAY_NAMESPACE:-} ]]; then
  KURVIX_IN_THROWAWAY_NAMESPACE=1 exec unshare --mount --propagation private -- "$0" "${args[@]}"
fi

"$root/scripts/install-deps.sh" packages mmdebstrap util-linux >/dev/null
cache=${KURVIX_ROOT_CACHE:-/var/cache/kurvix/debian-root}
mkdir -p "$cache"
# One cached root for each list of packages, made by one run at a time.
key=$(printf 'bookworm apt r1 %s' "$include" | sha256sum | cut -c1-16)
base=$cache/bookworm-$key.tar
exec 9>"$cache/.lock"
flock 9
if [[ ! -s $base ]]; then
  echo "throwaway-root.sh: making a Debian 12 root with ${include:-no further packages} (once)"
  mmdebstrap --quiet --variant=apt ${include:+--include="$include"} bookworm "$cache/part.tar" ||
    { rm -f "$cache/part.tar"; echo "throwaway-root.sh: mmdebstrap failed" >&2; exit 1; }
  mv "$cache/part.tar" "$base"
fi
flock -u 9

target=$(mktemp -d /var/tmp/kurvix-root.XXXXXX)
# Removed only once nothing is mounted below it: a folder bound in from this machine is on the
# same file system, so that --one-file-system would not keep rm out of it.
remove_root() {
  umount -R -l "$target" 2>/dev/null
  if findmnt -rn -o TARGET | grep -qF "$target"; then
    echo "throwaway-root.sh: $target still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$target"
  fi
}
trap remove_root EXIT
# A mount point of its own, as a machine's / is, and so unmounted whole at the end.
mount --bind "$target" "$target"
tar -xf "$base" -C "$target"
cp /etc/resolv.conf "$target/etc/resolv.conf"
mount -t proc proc "$target/proc"
mount --rbind /dev "$target/dev"
mount -t tmpfs tmpfs "$target/tmp"
for dir in "${binds[@]}" "${ro_binds[@]}"; do
  mkdir -p "$target$dir"
  mount --rbind "$dir" "$target$dir"
done
for dir in "${ro_binds[@]}"; do mount -o remount,bind,ro "$target$dir"; done
chroot "$target" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
