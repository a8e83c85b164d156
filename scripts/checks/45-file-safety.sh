#!/usr/bin/env bash
# kurvix-render's picture files between users and against the system's names: a link or a pipe
# planted by another user gets no picture, a replaced file keeps its owner and permissions (never
# setuid), a file the caller may not write is refused, and in a mount namespace of its own with
# a tmpfs on /dev, neither a closed /dev/stdout nor a full /dev/shm loses a file. Run as root: it
# runs in a mount namespace of its own, with a private copy of /etc, and makes its two users
# there only, so that the machine's users and groups are as they were. KURVIX_RENDER may name
# another program.
set -uo pipefail
root=${KURVIX_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
render=${KURVIX_RENDER:-$root/build/tools/kurvix-render}
if [[ $(id -u) -ne 0 ]]; then  # it makes users and mount namespaces
  exec sudo --preserve-env=KURVIX_ROOT,KURVIX_RENDER,KURVIX_CHECK_COUNTS bash "$0" "$@" </dev/null
fi
[[ -x $render ]] || { echo "no program $render"; exit 1; }

if [[ -z ${KURVIX_SAFETY_WORK:-} ]]; then
  "$root/scripts/install-deps.sh" packages passwd util-linux fusefat dosfstools bindfs >/dev/null ||
    exit 1
  users() { sha256sum /etc/passwd /etc/group /etc/shadow /etc/gshadow 2>/dev/null; }
  before=$(users)
  work=$(mktemp -d)
  KURVIX_SAFETY_WORK=$work unshare --mount --propagation private bash "$0" "$@" </dev/null
  status=$?
  rm -rf "$work"
  if [[ $(users) == "$before" ]]; then
    echo "ok   the machine's users and groups are as they were"
    [[ -n ${KURVIX_CHECK_COUNTS:-} ]] && echo "1 0" >>"$KURVIX_CHECK_COUNTS"
  else
    echo "FAIL the machine's users and groups are as they were"
    [[ -n ${KURVIX_CHECK_COUNTS:-} ]] && echo "0 1" >>"$KURVIX_CHECK_COUNTS"
    status=1
  fi
  exit "$status"
fi

# In the namespace: /etc is a copy in memory, which the users are added to and which goes with
# the namespace.
work=$KURVIX_SAFETY_WORK
# The machine's /etc stays in sight, read-only, to show that the users are not added to it.
mkdir "$work/etc" "$work/machine-etc" &&
  mount --bind /etc "$work/machine-etc" && mount -o remount,bind,ro "$work/machine-etc" &&
  mount -t tmpfs -o mode=0755 kurvix-etc "$work/etc" &&
  cp -a /etc/. "$work/etc/" && mount --bind "$work/etc" /etc || exit 1
alice=kurvix_alice mallory=kurvix_mallory
# Not in the machine's lastlog and faillog either (--no-log-init).
for user in "$alice" "$mallory"; do
  useradd --no-create-home --no-log-init --user-group --shell /usr/sbin/nologin "$user" || exit 1
done
chmod 0755 "$work"
# The program where every user may run it.
install -m 0755 "$render" "$work/kurvix-render"
worksheet=$(dirname "$render")/kurvix-worksheet
[[ -x $worksheet ]] && install -m 0755 "$worksheet" "$work/kurvix-worksheet"
r=$work/kurvix-render
as() { local user=$1; shift; setpriv --reuid="$user" --regid="$user" --init-groups -- "$@"; }
# A shared folder like /tmp, and alice's home.
mkdir -m 1777 "$work/shared"
mkdir -m 0755 "$work/alice" && chown "$alice:$alice" "$work/alice"

passed=0 failed=0
step() {  # step NAME COMMAND...: the command's status says whether the step held
  if "${@:2}"; then
    echo "ok   $1"; passed=$((passed + 1))
  else
    echo "FAIL $1"; failed=$((failed + 1))
  fi
}
draw=(--figure parabola --field 1 --field -3 --field 2)

only_here() {  # the users are in this namespace's /etc, not in the machine's
  [[ $(id -u "$alice") -gt 0 ]] && ! grep -q "^$alice:" "$work/machine-etc/passwd" &&
    ! grep -q "^$mallory:" "$work/machine-etc/group"
}
step "the check's users exist only in its own namespace" only_here

planted_link() {  # the victim, the file a planted link points to: refused, left alone
  local victim=$1 runner=$2
  rm -f "$work/shared/plot.png"
  as "$mallory" ln -s "$victim" "$work/shared/plot.png"
  local before; before=$(cat "$victim")
  $runner "$r" "${draw[@]}" --png "$work/shared/plot.png" >/dev/null 2>&1
  local status=$?
  [[ $status -eq 1 && $(cat "$victim") == "$before" && -L $work/shared/plot.png ]]
}
as_alice() { as "$alice" "$@"; }
as_root() { "$@"; }
echo 'export PATH=/usr/bin' >"$work/alice/.bashrc"; chown "$alice:$alice" "$work/alice/.bashrc"
step "a link planted by another user in a shared folder is refused (alice)" \
  planted_link "$work/alice/.bashrc" as_alice
echo 'system file' >"$work/system.conf"
step "a link planted by another user in a shared folder is refused (root)" \
  planted_link "$work/system.conf" as_root

# Ends the reader of a pipe that kurvix-render refused to write. A refusal may come before the
# reader has even opened the pipe, so a single writer's open and close may find nobody to end
# and leave the reader waiting for ever: that writer is tried again until the reader is gone.
release_reader() {  # release_reader FIFO PID
  local fifo=$1 reader=$2 tries=0
  while kill -0 "$reader" 2>/dev/null && ((tries++ < 400)); do
    dd if=/dev/null of="$fifo" oflag=nonblock status=none 2>/dev/null || sleep 0.025
  done
  if kill -0 "$reader" 2>/dev/null; then
    pkill -P "$reader"; kill "$reader"
  fi 2>/dev/null
  wait "$reader"
}

planted_pipe() {  # another user's pipe in the shared folder, with that user reading it
  local fifo=$work/shared/pipe.png stolen=$work/shared/stolen
  rm -f "$fifo" "$stolen"
  as "$mallory" mkfifo -m 0666 "$fifo"
  as "$mallory" sh -c "cat '$fifo' >'$stolen'" &
  local reader=$!
  as "$alice" "$r" "${draw[@]}" --png "$fifo" >/dev/null 2>&1
  local status=$?
  release_reader "$fifo" "$reader"
  [[ $status -eq 1 && ! -s $stolen ]]
}
step "a pipe planted by another user in a shared folder gets no picture" planted_pipe

owner_mode() { stat -c '%U:%G %a' "$1"; }
replaced_keeps() {  # replaced_keeps WHO MODE EXPECTED-MODE: root or the owner replaces the file
  local who=$1 mode=$2 expected=$3 file=$work/alice/kept.png
  rm -f "$file"
  as "$alice" sh -c "echo old >'$file' && chmod $mode '$file'"
  if [[ $who == root ]]; then "$r" "${draw[@]}" --png "$file"; else as "$alice" "$r" "${draw[@]}" --png "$file"; fi >/dev/null
  [[ $(owner_mode "$file") == "$alice:$alice $expected" && $(head -c 4 "$file" | od -An -c | tr -d ' ') == 211PNG ]]
}
step "root replacing alice's 0664 file leaves it alice's, 0664" replaced_keeps root 0664 664
step "root replacing alice's setuid, setgid file gives no setuid root file" replaced_keeps root 6755 755

shared_file() {  # mallory's world-writable file in the shared folder, written by root
  local file=$work/shared/mallory.png
  rm -f "$file"
  as "$mallory" sh -c "echo old >'$file' && chmod 0666 '$file'"
  "$r" "${draw[@]}" --png "$file" >/dev/null
  [[ $(owner_mode "$file") == "$mallory:$mallory 666" ]]  # still hers: no world-writable root file
}
step "root writing another user's 0666 file leaves no world-writable file of root's" shared_file

read_only() {  # alice's 0444 file: refused as the shell's > refuses
  local file=$work/alice/locked.png
  rm -f "$file"
  as "$alice" sh -c "echo old >'$file' && chmod 0444 '$file'"
  as "$alice" "$r" "${draw[@]}" --png "$file" >/dev/null 2>&1
  local status=$?
  [[ $status -eq 1 && $(cat "$file") == old ]]
}
step "a read-only file is refused, not replaced" read_only

# A private mount namespace with a tmpfs on /dev, as in a container.
in_namespace() { unshare --mount --propagation private sh -c "mount -t tmpfs kurvix /dev && $1"; }
closed_descriptor() {  # closed_descriptor NAME FD: root, with that descriptor closed
  local name=$1 fd=$2
  in_namespace "ln -s /proc/self/fd/1 /dev/stdout && ln -s /proc/self/fd/2 /dev/stderr &&
    '$r' ${draw[*]} --png $name $fd>&-; status=\$?
    [ \$status -eq 1 ] && [ -L $name ] && [ \$(ls -A /dev | wc -l) -eq 2 ]" >/dev/null 2>&1
}
step "a closed /dev/stdout is an error, and the name stays" closed_descriptor /dev/stdout 1
step "a closed /dev/stderr is an error, and the name stays" closed_descriptor /dev/stderr 2

full_shm() {  # a picture too big for a tiny /dev/shm leaves the old one there whole
  in_namespace "mkdir /dev/shm && mount -t tmpfs -o size=8k kurvix-shm /dev/shm &&
    echo old >/dev/shm/p.png &&
    '$r' --figure parabola --size 1920x1080 --png /dev/shm/p.png >/dev/null 2>&1; status=\$?
    [ \$status -eq 1 ] && [ \"\$(cat /dev/shm/p.png)\" = old ] && [ \$(ls -A /dev/shm | wc -l) -eq 1 ]"
}
step "a failed write in /dev/shm leaves the old picture whole" full_shm

system_spelling() {  # mallory's link in /dev/shm to root's pipe, named as /dev//shm/...
  local spelling=$1 fifo=$work/root-pipe got=$work/root-got
  rm -f "$fifo" "$got"; mkfifo -m 0600 "$fifo"
  cat "$fifo" >"$got" &
  local reader=$!
  in_namespace "mkdir -m 1777 /dev/shm && setpriv --reuid=$mallory --regid=$mallory --clear-groups \
      ln -s '$fifo' /dev/shm/kvx-l &&
    '$r' ${draw[*]} --png '$spelling' >/dev/null 2>&1; status=\$?
    [ \$status -eq 1 ] && [ -L /dev/shm/kvx-l ]"
  local held=$?
  release_reader "$fifo" "$reader"
  [[ $held -eq 0 && ! -s $got ]]
}
for spelling in /dev//shm/kvx-l /dev/./shm/kvx-l //dev/shm/kvx-l; do
  step "another user's link in /dev/shm is refused as $spelling" system_spelling "$spelling"
done

folder_link() {  # folder_link WHO OWNER EXPECTED: WHO writes through OWNER's folder link in /tmp
  local who=$1 owner=$2 expected=$3 target=$work/target-$1-$2
  rm -rf "$target" "$work/shared/plots"
  mkdir -m 0700 "$target" && chown "$who:$who" "$target"
  as "$owner" ln -s "$target" "$work/shared/plots"
  if [[ $who == root ]]; then "$r" "${draw[@]}" --png "$work/shared/plots/plot.png"
  else as "$who" "$r" "${draw[@]}" --png "$work/shared/plots/plot.png"; fi >/dev/null 2>&1
  local status=$?
  if [[ $expected == refused ]]; then
    [[ $status -eq 1 && ! -e $target/plot.png ]]
  else
    [[ $status -eq 0 && -s $target/plot.png ]]
  fi
}
step "another user's folder link in a shared folder is not followed (root)" \
  folder_link root "$mallory" refused
step "another user's folder link in a shared folder is not followed (alice)" \
  folder_link "$alice" "$mallory" refused
step "the caller's own folder link in a shared folder is followed" folder_link "$alice" "$alice" written
step "root's folder link in a shared folder is followed by root" folder_link root root written

damaged_font() {  # the worksheet font with a third of it zeroed: its minus sign draws nothing
  local font=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf out=$work/damaged
  [[ -x $work/kurvix-worksheet && -f $font ]] || return 0
  rm -rf "$out"; mkdir "$out"
  local size; size=$(stat -c %s "$font")
  cp "$font" "$work/damaged.ttf" &&
    dd if=/dev/zero of="$work/damaged.ttf" bs=64k seek=$((size / 3)) count=$((size / 3)) \
      oflag=seek_bytes iflag=count_bytes conv=notrunc status=none || return 1
  unshare --mount --propagation private sh -c "mount --bind '$work/damaged.ttf' '$font' &&
    '$r' ${draw[*]} --style worksheet --png '$out/w.png' --svg '$out/w.svg' --pdf '$out/w.pdf'" \
    >/dev/null 2>&1
  [[ $? -eq 3 && -z $(find "$out" -mindepth 1) ]]
}
step "a worksheet whose text a damaged font cannot draw fails, with no file" damaged_font

# A FUSE file system without unnamed files (bindfs): the worksheet program ended by SIGTERM in the
# middle of a batch of 40 PDFs and pictures leaves no temporary file and no PDF, and is reported.
bind_term() {
  local src=$work/bind-src dst=$work/bind
  mkdir -p "$src" "$dst" && bindfs "$src" "$dst" || return 1
  local i batch=$work/bind-batch.txt
  for i in $(seq 1 40); do
    echo "${draw[*]} --style worksheet --pdf $dst/b$i.pdf"
    echo "${draw[*]} --style worksheet --png $dst/w$i.png"
  done >"$batch"
  "$r" --batch "$batch" >"$work/bind-out" 2>"$work/bind-err" &
  local render=$! child='' tries=0
  until [[ $(grep -c INFO:root "$work/bind-out" 2>/dev/null) -ge 20 ]] || ((++tries > 500)); do
    sleep 0.01
  done
  read -r child _ <"/proc/$render/task/$render/children"
  [[ -n $child ]] && kill -TERM "$child"
  wait "$render"
  local status=$?
  local left; left=$(find "$dst" -name '.k*' -o -name '*.pdf' | wc -l)
  umount "$dst" 2>/dev/null || fusermount -u "$dst"
  [[ -n $child && $status -eq 1 && $left -eq 0 ]] && grep -q "ended by signal 15" "$work/bind-err"
}
if command -v bindfs >/dev/null && [[ -c /dev/fuse && -x $work/kurvix-worksheet ]]; then
  step "the worksheet program ended on bindfs leaves no temporary file and is reported" bind_term
fi

# A FAT file system, as on a USB stick: no Unix permissions to set, and pictures written where
# the shell's > writes. The kernel's vfat where it has one, else the FUSE one.
fat=$work/fat
mkdir "$fat" && truncate -s 16M "$work/fat.img" && mkfs.vfat "$work/fat.img" >/dev/null
if mount -o loop "$work/fat.img" "$fat" 2>/dev/null; then
  fat_kind="kernel vfat"
elif fusefat -o rw+ "$work/fat.img" "$fat" >/dev/null 2>&1; then
  fat_kind=fusefat
else
  fat_kind=
fi
fat_written() {  # a new picture, then one replacing it, then a worksheet
  echo shell >"$fat/shell.txt" || return 1
  "$r" "${draw[@]}" --png "$fat/p.png" >/dev/null && "$r" --figure line --png "$fat/p.png" &&
    [[ $(head -c 4 "$fat/p.png" | od -An -c | tr -d ' ') == 211PNG ]] &&
    { [[ ! -x $work/kurvix-worksheet ]] ||
      "$r" "${draw[@]}" --style worksheet --svg "$fat/w.svg" --pdf "$fat/w.pdf" >/dev/null; } &&
    ! compgen -G "$fat/.k*" >/dev/null
}
if [[ -n $fat_kind ]]; then
  step "pictures are written on FAT ($fat_kind) where the shell writes" fat_written
  umount "$fat" 2>/dev/null || fusermount -u "$fat"
else
  echo "skip pictures on FAT: neither vfat nor FUSE can be mounted here"
fi

echo "45-file-safety: $passed passed, $failed failed"
[[ -n ${KURVIX_CHECK_COUNTS:-} ]] && echo "$passed $failed" >>"$KURVIX_CHECK_COUNTS"
[[ $failed -eq 0 ]]
