#!/usr/bin/env bash
# Runs commands in a Debian root of another processor on this machine, emulated by
# qemu-user-static through binfmt_misc.
#
#   tools/emulated-root.sh ROOT make ARCH SUITE
#       debootstraps Debian SUITE for ARCH (arm64, armhf, ppc64el, s390x, riscv64)
#       into ROOT unless it holds one already, from this machine's first Debian
#       mirror; apt in the root reads this machine's sources file.
#   tools/emulated-root.sh ROOT run [VAR=value...] COMMAND [ARG...]
#       COMMAND in the root, with /dev, /proc, /sys, a fresh /tmp, this machine's
#       /etc/resolv.conf and a clean environment plus the VAR=value given.
#   tools/emulated-root.sh ROOT remove
#       unmounts whatever is left under ROOT and removes it.
#
# Only a root that this tool made (ROOT/.emulated-root: its processor, then "base"
# once made) is reused or removed. Needs root: debootstrap, chroot, mounts and
# binfmt_misc. Each command's mounts are made in a mount namespace of its own, so
# they end with it even when it is killed; binfmt_misc and the emulator's entry are
# left as found. One command at a time on a machine: they share the binfmt entry.
set -euo pipefail

say() { echo "emulated-root: $*" >&2; }
die() { say "$*"; exit 2; }

[ $# -ge 2 ] || die "usage: $0 ROOT make ARCH SUITE | ROOT run COMMAND... | ROOT remove"
root=$1 command=$2
shift 2
marker=$root/.emulated-root
binfmt=/proc/sys/fs/binfmt_misc
case $root in /*/*) ;; *) die "ROOT must be an absolute path below a folder: $root" ;; esac
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot, binfmt_misc)"
mkdir -p /run/lock
exec 8>/run/lock/emulated-root.lock
flock 8

# The binfmt_misc entry of Debian's qemu-user-static for a Debian processor.
emulator() {
  case $1 in
    arm64) echo qemu-aarch64 ;;
    armhf) echo qemu-arm ;;
    ppc64el) echo qemu-ppc64le ;;
    s390x | riscv64) echo "qemu-$1" ;;
    *) die "no emulator known for $1" ;;
  esac
}

# --- binfmt_misc: the kernel runs the root's programs through qemu-*-static.
# Debian registers them with fix_binary, so that the emulator need not be in the root.
mounted_binfmt=0
entry=""
entry_was=""  # how the entry was found: absent, or its 0/1 state

enable_emulation() {
  entry=$(emulator "$1")
  if ! mountpoint -q "$binfmt"; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
    mounted_binfmt=1
  fi
  if [ ! -e "$binfmt/$entry" ]; then
    entry_was=absent
    update-binfmts --enable "$entry"
  elif [ "$(head -n 1 "$binfmt/$entry")" != enabled ]; then
    entry_was=0
    echo 1 >"$binfmt/$entry"
  fi
  [ "$(head -n 1 "$binfmt/$entry" 2>/dev/null)" = enabled ] ||
    die "the $entry binfmt entry is not enabled"
}

restore_emulation() {
  case $entry_was in
    absent) update-binfmts --disable "$entry" || say "could not disable $entry" ;;
    0) echo 0 >"$binfmt/$entry" || true ;;
  esac
  entry_was=""
  if [ $mounted_binfmt = 1 ]; then
    umount "$binfmt" || say "could not unmount $binfmt"
    mounted_binfmt=0
  fi
}

# A mount namespace of its own for "$@", its mounts private to it. In a chroot
# (a new machine's CI root), "/" is no mount point and cannot be made private:
# there the namespace keeps the propagation it has, and remove unmounts what is left.
namespaced() {
  local propagation=private
  mountpoint -q / || propagation=unchanged
  unshare --mount --propagation "$propagation" -- "$@"
}

# Mounts left under the root by a command killed half-way out of its namespace:
# rm -rf must not walk into the host's /dev.
unmount_root() {
  findmnt -rn -o TARGET | awk -v r="$root" '$0 == r || index($0, r "/") == 1' | sort -r |
    while read -r m; do
      umount -l "$m" || say "could not unmount $m"
    done
}

made_here() { [ -f "$marker" ]; }
arch_of_root() { head -n 1 "$marker"; }

remove() {
  if [ -d "$root" ] && [ -n "$(ls -A "$root")" ] && ! made_here; then
    die "$root was not made by this tool; remove it yourself or choose another ROOT"
  fi
  unmount_root
  rm -rf --one-file-system "$root"
}

# This machine's first Debian mirror.
host_mirror() {
  local suite=$1 m=""
  [ -f /etc/apt/sources.list.d/debian.sources ] &&
    m=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources | head -n 1)
  [ -n "$m" ] || [ ! -f /etc/apt/sources.list ] ||
    m=$(awk -v s="$suite" '$1 == "deb" && $3 == s {print $2; exit}' /etc/apt/sources.list)
  [ -n "$m" ] || die "no Debian package source found on this machine"
  echo "$m"
}

make_root() {
  [ $# -eq 2 ] || die "usage: $0 ROOT make ARCH SUITE"
  local arch=$1 suite=$2
  if made_here && grep -qx base "$marker"; then
    [ "$(arch_of_root)" = "$arch" ] || die "$root is a root for $(arch_of_root), not $arch"
    say "reusing $root"
    return
  fi
  remove  # nothing, or an unfinished root of this tool's
  local mirror
  mirror=$(host_mirror "$suite")
  say "making $root: Debian $suite $arch from $mirror"
  mkdir -p "$root"
  echo "$arch" >"$marker"
  debootstrap --arch="$arch" --foreign --variant=minbase "$suite" "$root" "$mirror"
  enable_emulation "$arch"
  namespaced chroot "$root" /debootstrap/debootstrap --second-stage
  # apt reads this machine's own sources (same suite), not debootstrap's one line.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
    rm -f "$root/etc/apt/sources.list"
  else
    cp /etc/apt/sources.list "$root/etc/apt/sources.list"
  fi
  # No service starts in the root while packages install.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  echo base >>"$marker"
}

run_in_root() {
  [ $# -ge 1 ] || die "usage: $0 ROOT run [VAR=value...] COMMAND [ARG...]"
  if ! made_here || ! grep -qx base "$marker"; then
    die "$root is no root made by this tool: make it first"
  fi
  enable_emulation "$(arch_of_root)"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  namespaced sh -c '
    root=$1; shift
    mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" &&
      mount -t sysfs sysfs "$root/sys" && mount -t tmpfs tmpfs "$root/tmp" || exit 2
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  ' run "$root" "$@"
}

finish() {
  local status=$?
  set +e
  restore_emulation
  exit "$status"
}

trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
case $command in
  make) make_root "$@" ;;
  run) run_in_root "$@" ;;
  remove) remove ;;
  *) die "unknown command $command: make, run or remove" ;;
esac
