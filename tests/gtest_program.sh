#!/bin/sh
# Runs a GoogleTest program (with any command before it, such as Wine or valgrind)
# and exits 77, which CTest reports as a skip, when it passed with a case skipped.
#   tests/gtest_program.sh COMMAND...
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
status=$?
cat "$out"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^\[  SKIPPED \]' "$out"; then
  echo "gtest_program: a case was skipped"
  exit 77
fi
