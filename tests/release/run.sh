#!/bin/sh
# run.sh CMAKE BUILD COMMAND...
# Makes the build's release (up to date: its own build decides), then runs COMMAND.
set -eu
cmake=$1 build=$2
shift 2
"$cmake" --build "$build" --target release >/dev/null
exec "$@"
