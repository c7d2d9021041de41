#!/bin/sh
# partial_install.sh CMAKE SOURCE PLUGIN OTHER
# cmake --install after a build that made one flavour of one plug-in alone (as
# make demo makes the .oct files alone), in a new build folder: it installs what
# was built with every help file and the listings, names the files not built yet,
# and succeeds.
set -eu
cmake=$1 source=$2 plugin=$3 other=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$cmake" -S "$source" -B "$dir/build" -DMEX_BUILD_WINDOWS=OFF -DMEX_BUILD_BENCHMARKS=OFF \
  >"$dir/log" 2>&1 && "$cmake" --build "$dir/build" --target "${plugin}_oct" >>"$dir/log" 2>&1 ||
  { tail -n 30 "$dir/log"; exit 1; }
if ! "$cmake" --install "$dir/build" --prefix "$dir/prefix" >"$dir/install.log" 2>&1; then
  cat "$dir/install.log"
  echo "FAIL: cmake --install after a partial build"
  exit 1
fi
status=0
for file in "$plugin.oct" "$plugin.m" "$other.m" Contents.m mexplugins.m; do
  [ -f "$dir/prefix/mex/$file" ] || { echo "FAIL: $file not installed"; status=1; }
done
for file in "$plugin.mexa64" "$other.oct"; do
  [ ! -e "$dir/prefix/mex/$file" ] || { echo "FAIL: $file installed, never built"; status=1; }
  grep -q "not installed, not built yet:.* $file" "$dir/install.log" ||
    { echo "FAIL: the install does not name $file as not built"; status=1; }
done
[ $status -eq 0 ] || { cat "$dir/install.log"; exit 1; }
echo "ok: cmake --install after a partial build installs it and names the rest"
