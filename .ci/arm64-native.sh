#!/usr/bin/env bash
# .ci/arm64-native.sh
# The build and its tests on a real arm64 Linux machine (GitHub's ubuntu-24.04-arm,
# beside the emulated arm64 root of tools/arm64-octave-check.sh): every layer that
# runs there, the huge ones left out (their memory) and the Windows one (no Wine for
# arm64), each reported as skipped when its tool is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo apt-get update -q
sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  cmake g++ make libgtest-dev libgmock-dev octave octave-dev octave-parallel valgrind \
  python3 python3-yaml
cmake -S . -B build -DMEX_BUILD_WINDOWS=OFF -DMEX_BUILD_BENCHMARKS=OFF
cmake --build build -j"$(nproc)"
ctest --test-dir build -LE huge -j"$(nproc)" --output-on-failure
