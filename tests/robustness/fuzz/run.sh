#!/bin/sh
# Runs the fuzz targets of a fuzz build side by side, each for a bounded time,
# from its seeds and the corpus grown by earlier runs
# (<build>/tests/robustness/fuzz/corpus/<target>). A finding is saved under
# <build>/tests/robustness/fuzz/findings/<target>/ and fails the run.
#   usage: run.sh <fuzz build dir> <seconds per target>
set -eu
build=$1
seconds=$2
dir=$build/tests/robustness/fuzz
# The build's targets (one per plug-in), as its CMakeLists.txt lists them.
targets=$(cat "$dir/targets")

for t in $targets; do
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t"
  # -timeout: an input that runs for 10 s counts as a finding (a hang).
  "$dir/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" "$dir/seeds/$t" \
    >"$dir/fuzz_$t.log" 2>&1 &
  eval "pid_$t=$!"
done

status=0
for t in $targets; do
  if eval "wait \$pid_$t"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/fuzz_$t.log")
    echo "fuzz_$t: $runs executions in ${seconds} s, no finding"
  else
    status=1
    echo "fuzz_$t: FINDING (log $dir/fuzz_$t.log, input in $dir/findings/$t/)"
    grep -E 'fuzz check failed|ERROR:|SUMMARY:' "$dir/fuzz_$t.log" | head -5
  fi
done
exit $status
