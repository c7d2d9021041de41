#!/usr/bin/env bash
# The kernels, their unit tests and the test host on other processors: built with
# Debian's cross compilers (CMake presets cross-<arch>), run through CTest under
# qemu-user (i686 natively, through its own C library's loader), each with the
# kernels' outputs on fixed inputs compared bit for bit with x86-64's.
#   [JOBS=n] tools/cross-check.sh [arch...]   aarch64 s390x ppc64el riscv64 i686 armhf
#                                   (default: all; JOBS: parallel jobs, default nproc)
# x86-64 is built and tested first: its outputs are the reference that names the
# first differing element when a hash differs. REFERENCE=<folder> takes them from
# an x86-64 build of the same sources instead (CI: build/kernel-outputs, which the
# plain build's tests have just written), and x86-64 is not built again. Builds go
# to build-cross/, each one's log beside it. Exits non-zero when any processor fails.
set -euo pipefail
cd "$(dirname "$0")/.."

arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(aarch64 s390x ppc64el riscv64 i686 armhf)
jobs=${JOBS:-$(nproc)}
reference=$PWD/build-cross/cross-x86_64/kernel-outputs

tools/install-deps.sh cross
mkdir -p build-cross

# Configures, builds and tests one preset; prints its CTest summary and time.
check() {
  local preset=cross-$1 log=build-cross/cross-$1.log start=$SECONDS
  shift
  if ! { cmake --preset "$preset" "$@" && cmake --build --preset "$preset" -j"$jobs" &&
         ctest --preset "$preset" -j"$jobs"; } >"$log" 2>&1; then
    echo "cross-check: FAIL ${preset#cross-} ($((SECONDS - start)) s); from $log:"
    grep -E '^FAIL |^  first differing|^  the reference|\*\*\*Failed|error:|CMake Error' "$log" | head -n 40
    return 1
  fi
  local summary skipped
  summary=$(grep -E 'tests passed' "$log")
  skipped=$(grep -E '\(Skipped\)$' "$log" | sed 's/^[[:space:]]*[0-9]* - /  skipped: /' || true)
  echo "cross-check: ${preset#cross-}: $summary ($((SECONDS - start)) s)"
  [ -z "$skipped" ] || printf '%s\n' "$skipped"
}

if [ -n "${REFERENCE:-}" ]; then
  if ! ls "$REFERENCE"/*.txt >/dev/null 2>&1; then
    echo "cross-check: REFERENCE=$REFERENCE holds no kernel outputs" >&2
    exit 2
  fi
  reference=$(cd "$REFERENCE" && pwd)
  echo "cross-check: the x86-64 outputs of $REFERENCE are the reference"
else
  check x86_64
fi
status=0
for arch in "${arches[@]}"; do
  check "$arch" -DMEX_REFERENCE_OUTPUTS="$reference" || status=1
done
exit $status
