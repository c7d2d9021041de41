#!/usr/bin/env bash
# Runs the benchmark suite on a build of preset bench (make bench builds it first).
#   bench/run.sh [build-dir]      (default build-bench; BENCH_SIZE=tiny for a quick run)
# The full run writes bench/RESULTS.md and the plots; a tiny run writes them
# into <build-dir>/bench/out, so it never replaces the committed results.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" && pwd)
suite=$build/bench

out=$here
[ "${BENCH_SIZE:-}" = tiny ] && out=$suite/out
mkdir -p "$out" "$suite/tmp"
# Everything on one thread: the plug-ins use one, and an idle OpenBLAS pool
# would spin beside them.
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
# The plug-ins' scripts, as the build lists them (bench/CMakeLists.txt).
scripts=$(paste -sd, "$suite/scripts")
BENCH_SCRIPTS=$scripts BENCH_PLUGINS=$build/octave BENCH_MEX_PLUGINS=$build/octave-mex BENCH_DRIVERS=$suite BENCH_OUT=$out BENCH_TMP=$suite/tmp \
  octave-cli --norc --no-history --no-window-system "$here/run_bench.m"
