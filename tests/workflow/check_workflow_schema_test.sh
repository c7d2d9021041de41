#!/bin/sh
# check_workflow_schema_test.sh PYTHON CHECK WORKFLOW
# tools/check-workflow-schema.py passes WORKFLOW and refuses copies of it with one
# fault planted each (a sed expression), naming the place of the fault.
set -u
python=$1 check=$2 workflow=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 planted=0
if ! "$python" "$check" "$workflow" >"$work/out" 2>&1; then
  echo "FAIL: $workflow is refused:"; cat "$work/out"; failures=$((failures + 1))
fi
while IFS='|' read -r edit expected; do
  planted=$((planted + 1))
  cp "$workflow" "$work/planted.yml"
  sed -i "$edit" "$work/planted.yml"
  if cmp -s "$workflow" "$work/planted.yml"; then
    echo "FAIL: the edit changes nothing (the workflow has moved on): $edit"
    failures=$((failures + 1))
  elif "$python" "$check" "$work/planted.yml" >"$work/out" 2>&1; then
    echo "FAIL: not refused: $edit"; failures=$((failures + 1))
  elif ! grep -qF "planted.yml: $expected" "$work/out"; then
    echo "FAIL: refused without \"$expected\": $edit"; cat "$work/out"
    failures=$((failures + 1))
  fi
done <<'PLANTED'
0,/^    runs-on: /s//    runs_on: /|jobs/tests: 'runs-on' is a required property
s/^permissions:/permission:/|(top): Additional properties are not allowed ('permission' was unexpected)
s/^  contents: read/  contents: readable/|permissions: {'contents': 'readable'} is not of type 'string'
s/^  workflow_dispatch:/  workflow_dispatched:/|on: 
0,/      - uses: actions\/checkout@v7/s//      - use: actions\/checkout@v7/|jobs/tests: 
PLANTED
[ "$failures" -eq 0 ] && echo "ok: $workflow passes, $planted planted faults refused, each named"
exit "$failures"
