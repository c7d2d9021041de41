#!/usr/bin/env bash
# Configures a preset's build and builds the targets given, with CMake's output
# in a log rather than on the terminal: the demo and the release say only what
# is theirs (the configure step's report of test layers left out is not). On a
# failure the end of the log is shown.
#   tools/quiet-build.sh PRESET LOG MESSAGE TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1 log=$2 message=$3
shift 3
mkdir -p "$(dirname "$log")"
echo "$message (log: $log)"
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j"${JOBS:-$(nproc)}" --target "$@"; } \
     >"$log" 2>&1; then
  echo "the build failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
