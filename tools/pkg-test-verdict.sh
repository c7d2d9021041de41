#!/bin/sh
# tools/pkg-test-verdict.sh LOG
# The verdict on the output of Octave's `pkg test mexplugins` in LOG: prints its
# summary, and fails when no test passed, a test failed (in the summary or on a
# file's line), or a file that should have tests has none.
set -eu
log=$1
sed -n '/^Summary:/,$ { /^  [A-Z]/p }; /files have no tests/s/^/  /p' "$log"
grep -Eq '^ *PASS +[1-9]' "$log" || { echo "pkg test: no test passed" >&2; exit 1; }
if grep -Eq '^ *(FAIL|REGRESSION) +[1-9]' "$log" ||
   grep -Eq '^[1-9][0-9]* \(of [0-9]+\) .* files have no tests' "$log"; then
  echo "pkg test: failed" >&2
  exit 1
fi
