#!/usr/bin/env bash
# Installs and tests the Octave package on Debian arm64, emulated on this machine
# (qemu-user-static through binfmt_misc): the check that the package builds and
# passes its tests on a 64-bit ARM processor.
#
#   sudo tools/arm64-octave-check.sh
#
# Stages, each timed and reported PASS or FAIL:
#   host-packages   qemu-user-static, binfmt-support, debootstrap (tools/install-deps.sh arm64)
#   root-stage1     debootstrap --foreign of this machine's suite for arm64   (~20 s)
#   root-stage2     debootstrap's second stage, inside the root, emulated      (~1.5 min)
#   root-octave     apt-get install octave octave-dev g++ make, inside          (~4 min, 1.2 GB)
#   package         the package tarball, built on this machine (target octave_package)
#   pkg-install     pkg install of the tarball, inside: mkoctfile builds the .oct files (1.5-3 min)
#   pkg-test        pkg test of the installed package
#   octave-<name>   each plug-in's tests/octave_test.m against the installed .oct files
# The root stages run only when the root lacks them. A failed stage up to pkg-install
# ends the run; the tests all run. The exit status is 0 when every stage passed.
#
# Settings (environment):
#   ROOT=/var/tmp/arm64-octave    the arm64 root. Kept and reused: once Octave is in
#                                 it, a run skips the root stages and takes minutes.
#                                 Its packages are not upgraded on reuse.
#   FRESH=1                       remove the root first and make it again
#   KEEP=0                        remove the root at the end
#   WORK=/tmp/arm64-octave-check  one log per stage (the host build is build-arm64/ in
#                                 the source tree, so that each tree has its own)
#   JOBS=$(nproc)                 parallel builds, on the host and in pkg install
#
# The suite is this machine's (VERSION_CODENAME of /etc/os-release) and so is the
# package source: the first mirror of /etc/apt/sources.list.d/debian.sources (or of
# /etc/apt/sources.list), whose file is copied into the root for apt.
# Needs root: debootstrap, chroot, mounts and binfmt_misc. Every mount in the root is
# made in a mount namespace of that step's own, so it ends with the step even when
# the script is killed; binfmt_misc and the qemu-aarch64 entry are left as found.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
ROOT=${ROOT:-/var/tmp/arm64-octave}
WORK=${WORK:-/tmp/arm64-octave-check}
JOBS=${JOBS:-$(nproc)}
FRESH=${FRESH:-0}
KEEP=${KEEP:-1}
marker=$ROOT/.arm64-octave-check  # the root stages done, one a line
inside=/root/check                 # the run's files in the root: package, tests, pkg prefix
binfmt=/proc/sys/fs/binfmt_misc
logs=$WORK/logs
results=()
failed=0
running=""  # the stage in progress, for a run that ends inside it
start=$SECONDS

say() { echo "arm64-octave-check: $*"; }
die() { say "$*" >&2; exit 2; }

# Runs a stage: "$@" in a subshell with errexit on (a function called in a test
# would run with errexit off), its output into logs/NAME.log. Stages write their
# summary lines to fd 3, the terminal.
stage() {
  local name=$1 t0=$SECONDS status verdict
  shift
  say "$name ..."
  running=$name
  set +e
  (set -e; "$@") >"$logs/$name.log" 2>&1
  status=$?
  set -e
  running=""
  verdict=PASS
  if [ $status -ne 0 ]; then
    verdict=FAIL
    failed=1
    say "$name failed (status $status); the end of $logs/$name.log:"
    tail -n 30 "$logs/$name.log" | sed 's/^/  | /'
  fi
  results+=("$(printf '  %-18s %s %6d s' "$name" "$verdict" $((SECONDS - t0)))")
  say "$name: $verdict ($((SECONDS - t0)) s)"
  return $status
}

# The table of stages and the verdict of the run, whose exit status is $1.
summary() {
  [ -z "$running" ] || results+=("$(printf '  %-18s %s' "$running" "FAIL (interrupted)")")
  [ ${#results[@]} -eq 0 ] && return
  say "stages:"
  printf '%s\n' "${results[@]}"
  local verdict=PASS
  [ "$1" -eq 0 ] || verdict=FAIL
  say "$verdict, total $((SECONDS - start)) s (logs: $logs)"
}

# --- binfmt_misc: the kernel runs arm64 programs through qemu-aarch64-static. ---
# Debian registers it with fix_binary, so that the interpreter need not be in the root.
mounted_binfmt=0
binfmt_was=""  # how the qemu-aarch64 entry was found: absent, or its 0/1 state

enable_emulation() {
  if ! mountpoint -q "$binfmt"; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
    mounted_binfmt=1
  fi
  if [ ! -e "$binfmt/qemu-aarch64" ]; then
    binfmt_was=absent
    update-binfmts --enable qemu-aarch64
  elif [ "$(head -n 1 "$binfmt/qemu-aarch64")" != enabled ]; then
    binfmt_was=0
    echo 1 >"$binfmt/qemu-aarch64"
  fi
  [ "$(head -n 1 "$binfmt/qemu-aarch64" 2>/dev/null)" = enabled ] ||
    die "the qemu-aarch64 binfmt entry is not enabled"
}

restore_emulation() {
  case $binfmt_was in
    absent) update-binfmts --disable qemu-aarch64 || say "could not disable qemu-aarch64" ;;
    0) echo 0 >"$binfmt/qemu-aarch64" || true ;;
  esac
  binfmt_was=""
  if [ $mounted_binfmt = 1 ]; then
    umount "$binfmt" || say "could not unmount $binfmt"
    mounted_binfmt=0
  fi
}

# Mounts under the root in this namespace: none are made here, but a step killed
# half-way out of its namespace must not leave the host's /dev under a root that
# rm -rf then walks into.
unmount_root() {
  findmnt -rn -o TARGET | awk -v r="$ROOT" '$0 == r || index($0, r "/") == 1' | sort -r |
    while read -r m; do
      umount -l "$m" || say "could not unmount $m"
    done
}

remove_root() {
  unmount_root
  rm -rf --one-file-system "$ROOT"
}

# Every step of the cleanup runs, whatever an earlier one did.
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  set +e
  unmount_root
  restore_emulation
  if [ "$KEEP" = 0 ] && [ -d "$ROOT" ]; then
    remove_root
    say "removed $ROOT"
  elif [ -d "$ROOT" ]; then
    say "root kept at $ROOT (FRESH=1 makes it again, KEEP=0 removes it)"
  fi
  [ $failed -eq 0 ] || [ $status -ne 0 ] || status=1
  summary $status
  exit $status
}

# A mount namespace of its own for "$@", its mounts private to it. In a chroot
# (a new machine's CI root), "/" is no mount point and cannot be made private:
# there the namespace keeps the propagation it has, and cleanup unmounts what is left.
namespaced() {
  local propagation=private
  mountpoint -q / || propagation=unchanged
  unshare --mount --propagation "$propagation" -- "$@"
}

# Runs "$@" in the root with /dev, /proc, /sys and a fresh /tmp, in a mount
# namespace of its own (the mounts end with the command), with a clean environment
# to which leading VAR=value arguments are added.
in_root() {
  namespaced sh -c '
    root=$1; shift
    mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" &&
      mount -t sysfs sysfs "$root/sys" && mount -t tmpfs tmpfs "$root/tmp" || exit 2
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  ' in_root "$ROOT" "$@"
}

# --- The stages. ---

host_packages() {
  "$src/tools/install-deps.sh" arm64
  # The package is built on the host, from the build's Octave flavour.
  if ! command -v cmake >/dev/null || ! command -v mkoctfile >/dev/null; then
    echo "cmake or Octave missing on this machine: tools/install-deps.sh build" >&2
    exit 1
  fi
}

# This machine's mirror, for debootstrap.
host_mirror() {
  local m=""
  [ -f /etc/apt/sources.list.d/debian.sources ] &&
    m=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources | head -n 1)
  [ -n "$m" ] || [ ! -f /etc/apt/sources.list ] ||
    m=$(awk -v s="$suite" '$1 == "deb" && $3 == s {print $2; exit}' /etc/apt/sources.list)
  echo "$m"
}

root_stage1() {
  mkdir -p "$ROOT"
  : >"$marker"
  debootstrap --arch=arm64 --foreign --variant=minbase "$suite" "$ROOT" "$mirror"
}

root_stage2() {
  namespaced chroot "$ROOT" /debootstrap/debootstrap --second-stage
  # apt reads this machine's own sources (same suite), not debootstrap's one line.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$ROOT/etc/apt/sources.list.d/"
    rm -f "$ROOT/etc/apt/sources.list"
  else
    cp /etc/apt/sources.list "$ROOT/etc/apt/sources.list"
  fi
  # No service starts in the root while packages install.
  printf '#!/bin/sh\nexit 101\n' >"$ROOT/usr/sbin/policy-rc.d"
  chmod +x "$ROOT/usr/sbin/policy-rc.d"
  echo base >>"$marker"
}

root_octave() {
  cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
  in_root apt-get update -q
  in_root DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    octave octave-dev g++ make
  in_root apt-get clean  # the downloaded .deb files: 400 MB a kept root does not need
  in_root octave-cli --version | sed -n '1s/^/  /p' >&3
  echo octave >>"$marker"
}

package() {
  local build=$src/build-arm64
  cmake -S "$src" -B "$build" -DMEX_BUILD_WINDOWS=OFF -DMEX_BUILD_BENCHMARKS=OFF
  # A tarball of an earlier version would be taken for this one.
  rm -f "$build"/mexplugins-*.tar.gz
  cmake --build "$build" --target octave_package -j"$JOBS"
  local made=("$build"/mexplugins-*.tar.gz)
  if [ ${#made[@]} -ne 1 ] || [ ! -f "${made[0]}" ]; then
    echo "not one package tarball in $build: ${made[*]}" >&2
    exit 1
  fi
  echo "  ${made[0]}" >&3
}

# The pkg settings of every Octave call: a prefix and lists of the run's own, as
# tests/octave/package_test.m does, so that a reused root keeps no earlier install.
pkg_setup="pkg ('prefix', '$inside/pkg/share', '$inside/pkg/arch');
  pkg ('local_list', '$inside/pkg/local_list'); pkg ('global_list', '$inside/pkg/global_list');"

octave_in_root() {
  in_root MAKEFLAGS=-j"$JOBS" octave-cli --norc --no-history --no-window-system \
    --eval "cd ('$inside'); $pkg_setup $1"
}

pkg_install() {
  rm -rf "$ROOT$inside"
  mkdir -p "$ROOT$inside/pkg"
  cp "${tarballs[0]}" "$ROOT$inside/"
  # The test scripts and what they read: tests/octave's and tests/matlab's helpers,
  # LICENSE, each plug-in's tests/octave_test.m and tests/refusals.txt.
  (cd "$src" && cp -r --parents tests/octave tests/matlab LICENSE ./*/tests/octave_test.m \
    ./*/tests/refusals.txt "$ROOT$inside/")
  echo "  processor in the root: $(in_root uname -m)" >&3
  octave_in_root "pkg ('install', '-local', '$(basename "${tarballs[0]}")');"
  # The .oct files land in one folder named for the host triplet and Octave's API.
  local dirs oct machine
  mapfile -t dirs < <(find "$ROOT$inside/pkg/arch" -name '*.oct' -printf '%h\n' | sort -u)
  [ ${#dirs[@]} -eq 1 ] || { echo "the .oct files are in ${#dirs[@]} folders" >&2; exit 1; }
  for oct in "${dirs[0]}"/*.oct; do
    # ELF e_machine 183: AArch64, built in the root rather than copied from the host.
    machine=$(od -An -tu2 -j18 -N2 "$oct" | tr -d ' ')
    [ "$machine" = 183 ] || { echo "$oct: ELF machine $machine, not AArch64" >&2; exit 1; }
  done
  echo "${dirs[0]#"$ROOT"}" >"$WORK/archdir"
  echo "  $(basename "${dirs[0]}"): $(cd "${dirs[0]}" && echo *.oct)" >&3
}

pkg_test() {
  local log=$WORK/pkg-test.out
  octave_in_root "pkg ('test', 'mexplugins');" | tee "$log"
  "$src/tools/pkg-test-verdict.sh" "$log" >&3
}

octave_test() {
  # The plug-ins and their folders in the root, as CTest gives them (the build's list).
  local names folders
  names=$(cut -d' ' -f1 "$src/build-arm64/plugins" | paste -sd,)
  folders=$(sed "s|^[^ ]* |$inside/|" "$src/build-arm64/plugins" | paste -sd,)
  in_root MEX_OCTAVE_DIR="$(cat "$WORK/archdir")" MEX_OCTAVE_EXT=.oct \
    MEX_OCTAVE_TEST_LIB="$inside/tests/octave" MEX_PLUGINS="$names" MEX_PLUGIN_FOLDERS="$folders" \
    octave-cli --norc --no-history --no-window-system "$1"
}

# --- The run. ---

[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot, binfmt_misc): sudo $0"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || die "no VERSION_CODENAME in /etc/os-release"
case $ROOT in /*/*) ;; *) die "ROOT must be an absolute path below a folder: $ROOT" ;; esac
mkdir -p "$logs"
rm -f "$logs"/*.log
# One run at a time: runs share the binfmt entry, and the root.
mkdir -p /run/lock
exec 9>/run/lock/arm64-octave-check.lock
flock -n 9 || die "another run is in progress"
exec 3>&1
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Only a root that this script made is removed or reused.
if [ -d "$ROOT" ] && [ -n "$(ls -A "$ROOT")" ] && [ ! -f "$marker" ]; then
  die "$ROOT was not made by this script; remove it or set ROOT"
fi
if [ -f "$marker" ] && { [ "$FRESH" = 1 ] || ! grep -qx base "$marker"; }; then
  say "removing $ROOT (FRESH=1 or left unfinished)"
  remove_root
fi

stage host-packages host_packages
enable_emulation
if [ ! -f "$marker" ]; then
  mirror=$(host_mirror)
  [ -n "$mirror" ] || die "no Debian package source found on this machine"
  say "making $ROOT: Debian $suite arm64 from $mirror"
  stage root-stage1 root_stage1
  stage root-stage2 root_stage2
else
  say "reusing $ROOT"
fi
grep -qx octave "$marker" || stage root-octave root_octave
stage package package
tarballs=("$src"/build-arm64/mexplugins-*.tar.gz)
stage pkg-install pkg_install
stage pkg-test pkg_test || true
for script in "$src"/*/tests/octave_test.m; do
  plugin=$(basename "$(dirname "$(dirname "$script")")")
  stage "octave-$plugin" octave_test "$inside/$plugin/tests/octave_test.m" || true
done
