#!/usr/bin/env bash
# Builds the suite's programs against a build of the plug-ins and runs the suite.
#   bench/run.sh [build-dir]      (default build; BENCH_SIZE=tiny for a quick run)
# The full run writes bench/RESULTS.md and the plots; a tiny run writes them
# into <build-dir>/bench/out, so it never replaces the committed results.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
suite=$build/bench

cmake -S "$here" -B "$suite" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$suite" -j"${JOBS:-4}"

out=$here
[ "${BENCH_SIZE:-}" = tiny ] && out=$suite/out
mkdir -p "$out" "$suite/tmp"
# Everything on one thread: the plug-ins use one, and an idle OpenBLAS pool
# would spin beside them.
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
BENCH_PLUGINS=$build/octave BENCH_DRIVERS=$suite BENCH_OUT=$out BENCH_TMP=$suite/tmp \
  octave-cli --norc --no-history --no-window-system "$here/run_bench.m"
