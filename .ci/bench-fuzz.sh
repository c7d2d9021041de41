#!/usr/bin/env bash
# CI, benchmarks and fuzzers, warnings as errors: the benchmark suite at a tiny
# size, so that it cannot rot (its agreement checks fail the run), then each
# plug-in's fuzzer for a short while (side by side), after its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

CI=true ./run bench BENCH_SIZE=tiny
echo "CI: benchmark suite ran."

CI=true ./run fuzz FUZZ_SECONDS=20
echo "CI: fuzzers found nothing."
