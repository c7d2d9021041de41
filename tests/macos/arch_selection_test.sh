#!/bin/sh
# arch_selection_test.sh CMAKE CMAKELISTS
# The macOS architecture choice at the top of CMakeLists.txt, run in script mode
# (arch_selection.cmake) for each way of configuring in the table: what it must
# choose (MEX_MACOS_ARCH, CMAKE_OSX_ARCHITECTURES, CMAKE_APPLE_SILICON_PROCESSOR,
# CMAKE_OSX_DEPLOYMENT_TARGET), or that it must stop, and what its message names.
set -eu
cmake=$1
cmakelists=$2
here=$(cd "$(dirname "$0")" && pwd)

# With no choice given, the machine's own architecture, as uname names it.
case $(uname -m) in
  arm64) machine="arm64 arm64 arm64 11.0" ;;
  *) machine="x86_64 x86_64 x86_64 10.9" ;;
esac

failed=0
while IFS='|' read -r given expected; do
  case $given in '#'* | '') continue ;; esac
  given=$(echo $given)
  expected=$(echo $expected)
  [ "$expected" = machine ] && expected=$machine
  options=
  [ "$given" = - ] || options=$given
  status=0
  # CMake wraps its messages: their lines are joined for the match.
  output=$("$cmake" $options -DCMAKELISTS="$cmakelists" -P "$here/arch_selection.cmake" 2>&1 \
    </dev/null) || status=$?
  output=$(printf '%s\n' "$output" | tr -s ' \n' '  ')
  verdict=chose
  [ $status -eq 0 ] || verdict=refused
  case $expected in
    refused:*) want=refused text=${expected#refused: } ;;
    *) want=chose text="chose $expected" ;;
  esac
  said=no
  case $output in *"$text"*) said=yes ;; esac
  if [ $verdict = $want ] && [ $said = yes ]; then
    echo "as expected: $given: $expected"
  else
    echo "WRONG $given: expected $expected, got exit $status: $output"
    failed=$((failed + 1))
  fi
done <<'CASES'
# -D options (- for none)                                         | what it chooses, or refused: what it says
-                                                                 | machine
-DMEX_MACOS_ARCH=arm64                                            | arm64 arm64 arm64 11.0
-DMEX_MACOS_ARCH=x86_64                                           | x86_64 x86_64 x86_64 10.9
-DMEX_MACOS_ARCH=arm64 -DCMAKE_OSX_ARCHITECTURES=arm64            | arm64 arm64 arm64 11.0
-DMEX_MACOS_ARCH=arm64 -DCMAKE_OSX_ARCHITECTURES=x86_64           | refused: CMAKE_OSX_ARCHITECTURES is 'x86_64'
-DMEX_MACOS_ARCH=x86_64 -DCMAKE_OSX_ARCHITECTURES=arm64;x86_64    | refused: CMAKE_OSX_ARCHITECTURES is 'arm64;x86_64'
-DCMAKE_OSX_ARCHITECTURES=arm64;x86_64                            | refused: CMAKE_OSX_ARCHITECTURES is 'arm64;x86_64'
-DMEX_MACOS_ARCH=x86_64 -DCMAKE_APPLE_SILICON_PROCESSOR=arm64     | refused: CMAKE_APPLE_SILICON_PROCESSOR 'arm64'
-DMEX_MACOS_ARCH=arm64e                                           | refused: MEX_MACOS_ARCH is 'arm64e'
CASES
[ $failed -eq 0 ] && echo "arch_selection_test: every way of configuring as expected"
exit $failed
