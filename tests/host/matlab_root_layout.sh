#!/bin/sh
# matlab_root_layout.sh CMAKE CTEST SOURCE LIBMX LIBMEX [CMAKE_ARGS...]
# The configuration against a MATLAB installation (-DMatlab_ROOT_DIR), without one:
# lays out ./matlab_root_layout/root as an installation for glnxa64 is, with the
# stand-ins LIBMX and LIBMEX as its libraries and no others, configures SOURCE
# against it (CMAKE_ARGS added; no Octave, Windows or benchmark programs), builds it,
# and runs its host tests with the layout's libraries first on the loader's path.
# A plug-in that links a library the layout lacks fails to load there, as it would
# in a MATLAB whose folder lacks it, or in the test host of a build against one.
set -eu
cmake=$1 ctest=$2 source=$3 libmx=$4 libmex=$5
shift 5
work=$(pwd)/matlab_root_layout
root=$work/root
lib_dir=$root/bin/glnxa64
rm -rf "$work"
mkdir -p "$lib_dir" "$root/extern/include"

# The installation: its libraries, mexext, the headers' folder and the release.
cp "$libmx" "$lib_dir/libmx.so"
cp "$libmex" "$lib_dir/libmex.so"
cp "$source/gateway/common/mex.h" "$root/extern/include/"
printf '#!/bin/sh\necho mexa64\n' >"$root/bin/mexext"
chmod +x "$root/bin/mexext"
cat >"$root/VersionInfo.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<MathWorks_version_info>
  <version>23.2.0.2365128</version>
  <release>R2023b</release>
  <description>Update 5</description>
  <date>Nov 20 2023</date>
</MathWorks_version_info>
XML

# run LOG COMMAND...: COMMAND's output to LOG, shown when it fails.
run() {
  log=$work/$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log"; echo "matlab_root_layout: failed: $*" >&2; exit 1; }
}

run configure.log "$cmake" -S "$source" -B "$work/build" -DMatlab_ROOT_DIR="$root" \
  -DMEX_BUILD_OCTAVE=OFF -DMEX_BUILD_WINDOWS=OFF -DMEX_BUILD_BENCHMARKS=OFF \
  -DMEX_BUILD_HUGE_TESTS=OFF "$@"
expected="-- MATLAB flavour: linking $lib_dir/libmx.so;$lib_dir/libmex.so"
grep -qxF -- "$expected" "$work/configure.log" || {
  cat "$work/configure.log"
  echo "matlab_root_layout: the configuration does not link the layout's libmx and libmex alone" >&2
  exit 1
}
run build.log "$cmake" --build "$work/build" -j4

# Every host test runs: none may be reported as skipped.
status=0
LD_LIBRARY_PATH=$lib_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
  "$ctest" --test-dir "$work/build" -L host -j4 --no-tests=error --output-on-failure \
  >"$work/ctest.log" 2>&1 || status=$?
if [ $status -ne 0 ] || grep -q 'tests did not run' "$work/ctest.log"; then
  cat "$work/ctest.log"
  echo "matlab_root_layout: the host tests of the build against $root failed" >&2
  exit 1
fi
grep 'tests passed' "$work/ctest.log"
