#!/usr/bin/env bash
# Installs and tests the Octave package on Debian arm64, emulated on this machine
# (tools/emulated-root.sh): the check that the package builds and passes its tests
# on a 64-bit ARM processor.
#
#   sudo tools/arm64-octave-check.sh
#
# Stages, each timed and reported PASS or FAIL:
#   host-packages   qemu-user-static, binfmt-support, debootstrap (tools/install-deps.sh arm64)
#   root            a Debian arm64 root of this machine's suite (~2 min)
#   root-octave     apt-get install octave octave-dev g++ make, inside  (~4 min, 1.2 GB)
#   package         the package tarball, built on this machine (target octave_package)
#   pkg-install     pkg install of the tarball, inside: mkoctfile builds the .oct files (1.5-3 min)
#   pkg-test        pkg test of the installed package
#   octave-<folder> each plug-in's tests/octave_test.m against the installed .oct files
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
# Needs root, as tools/emulated-root.sh does.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
ROOT=${ROOT:-/var/tmp/arm64-octave}
WORK=${WORK:-/tmp/arm64-octave-check}
JOBS=${JOBS:-$(nproc)}
FRESH=${FRESH:-0}
KEEP=${KEEP:-1}
emulated=$src/tools/emulated-root.sh
marker=$ROOT/.arm64-octave-check  # "octave" once it is installed in the root
inside=/root/check                 # the run's files in the root: package, tests, pkg prefix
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

# Every step of the cleanup runs, whatever an earlier one did.
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  set +e
  if [ "$KEEP" = 0 ] && [ -d "$ROOT" ]; then
    "$emulated" "$ROOT" remove && say "removed $ROOT"
  elif [ -d "$ROOT" ]; then
    say "root kept at $ROOT (FRESH=1 makes it again, KEEP=0 removes it)"
  fi
  [ $failed -eq 0 ] || [ $status -ne 0 ] || status=1
  summary $status
  exit $status
}

# "$@" in the root, with a clean environment to which leading VAR=value arguments
# are added.
in_root() { "$emulated" "$ROOT" run "$@"; }

# --- The stages. ---

host_packages() {
  "$src/tools/install-deps.sh" arm64
  # The package is built on the host, from the build's Octave flavour.
  if ! command -v cmake >/dev/null || ! command -v mkoctfile >/dev/null; then
    echo "cmake or Octave missing on this machine: tools/install-deps.sh build" >&2
    exit 1
  fi
}

root_octave() {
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
  # LICENSE, each plug-in's Octave files in tests/ (octave_test.m and the helpers
  # beside it) and tests/refusals.txt.
  (cd "$src" && cp -r --parents tests/octave tests/matlab LICENSE ./*/tests/*.m \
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
mkdir -p "$logs"
rm -f "$logs"/*.log
# One run at a time: runs share the root.
mkdir -p /run/lock
exec 9>/run/lock/arm64-octave-check.lock
flock -n 9 || die "another run is in progress"
exec 3>&1
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ "$FRESH" = 1 ] && [ -d "$ROOT" ]; then
  say "removing $ROOT (FRESH=1)"
  "$emulated" "$ROOT" remove
fi
# A root that this script made before tools/emulated-root.sh did.
if grep -qsx base "$marker" && [ ! -f "$ROOT/.emulated-root" ]; then
  printf 'arm64\nbase\n' >"$ROOT/.emulated-root"
fi
stage host-packages host_packages
stage root "$emulated" "$ROOT" make arm64 "$suite"
grep -qsx octave "$marker" || stage root-octave root_octave
stage package package
tarballs=("$src"/build-arm64/mexplugins-*.tar.gz)
stage pkg-install pkg_install
stage pkg-test pkg_test || true
for script in "$src"/*/tests/octave_test.m; do
  plugin=$(basename "$(dirname "$(dirname "$script")")")
  stage "octave-$plugin" octave_test "$inside/$plugin/tests/octave_test.m" || true
done
