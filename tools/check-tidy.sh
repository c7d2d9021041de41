#!/usr/bin/env bash
# Runs clang-tidy-14 with the committed .clang-tidy on the shipped code (the kernels,
# the entry points and the host layers: the .cpp files at the top of each shipped
# folder, which the build lists in <build>/shipped-folders, and the headers there
# that they include), with the compile commands of a configured build, and fails on
# any finding.
#   tools/check-tidy.sh [build dir]   default: build (the plain preset's)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
. tools/lint-tool.sh
lint_tool check-tidy run-clang-tidy-14

if [ ! -f "$build/compile_commands.json" ] || [ ! -f "$build/shipped-folders" ]; then
  echo "check-tidy: no $build/compile_commands.json; configure first: cmake --preset plain" >&2
  exit 2
fi
folders=$(paste -sd '|' "$build/shipped-folders")
# Each entry point is checked once per host flavour, with that flavour's mex.h. Left
# out of the log: the command lines and the counts of warnings suppressed in headers
# outside the filter.
run-clang-tidy-14 -p "$build" -quiet -j "${JOBS:-4}" \
  -header-filter="^$PWD/($folders)/[^/]+\.(h|hpp)\$" "^$PWD/($folders)/[^/]+\.cpp\$" 2>&1 |
  sed -E '/^(clang-tidy-14 |[0-9]+ warnings? generated\.$)/d'
echo "check-tidy: no findings."
