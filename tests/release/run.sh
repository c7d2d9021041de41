#!/bin/sh
# run.sh CMAKE BUILD TARGETS COMMAND...
# Makes the build's release and the other TARGETS (space-separated; up to date:
# its own build decides), then runs COMMAND.
set -eu
cmake=$1 build=$2 targets=$3
shift 3
# shellcheck disable=SC2086 # one word a target
"$cmake" --build "$build" --target $targets >/dev/null
exec "$@"
