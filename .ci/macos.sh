#!/usr/bin/env bash
# .ci/macos.sh MATLAB_ROOT ARCH REPOSITORY
# The macOS job of the CI, on a Mac whose processor is ARCH (arm64: Apple silicon,
# x86_64: Intel), with the MATLAB of that architecture that setup-matlab installed
# in MATLAB_ROOT: configures against that MATLAB's libraries, builds, runs the unit
# and host tests natively (the host layer runs tests/macos/check_macho.sh on each
# bundle), makes the release and unpacks its MATLAB archive (-maca64.zip or
# -maci64.zip) into build/unpacked for the MATLAB suite. On Apple silicon Octave
# (Homebrew) is installed too, and its flavours are built and tested beside
# MATLAB's. Intel Macs get the MATLAB flavour alone: Homebrew builds no bottles for
# them, and Octave from source takes far longer than the job may. The release's
# Octave package is sources, which the release target makes without Octave.
set -euo pipefail
cd "$(dirname "$0")/.."
matlab=$1 arch=$2 repository=$3
case $arch in
  arm64) platform=maca64 formulae=(googletest octave) octave=ON ;;
  x86_64) platform=maci64 formulae=(googletest) octave=OFF ;;
  *) echo "macos: ARCH is arm64 or x86_64, not $arch" >&2; exit 2 ;;
esac
[ "$(uname -m)" = "$arch" ] || { echo "macos: this Mac is $(uname -m), not $arch" >&2; exit 2; }
jobs=$(sysctl -n hw.ncpu)
brew install "${formulae[@]}"
cmake -S . -B build -DMatlab_ROOT_DIR="$matlab" -DMEX_MACOS_ARCH="$arch" \
  -DMEX_BUILD_OCTAVE="$octave" -DMEX_BUILD_WINDOWS=OFF -DMEX_BUILD_BENCHMARKS=OFF \
  -DMEX_REPOSITORY_URL="$repository" -DMEX_RELEASE_URL_BASE="$repository/releases/download"
cmake --build build -j"$jobs"
ctest --test-dir build -L 'unit|host' -LE huge -j"$jobs" --output-on-failure
cmake --build build --target release
.ci/unpack-archive.sh build/release "$platform" build/unpacked
