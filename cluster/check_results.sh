#!/bin/bash
# The final step of a job array over volumes (volumes.sbatch): names every volume
# that has no result file, and fails if there is any. A volume whose task recorded
# a failure (RESULTS/.failed) needs fixing first: it fails the same way each time.
# One without result or record never finished (its task was stopped, or runs
# still): submitting the same array again does it. Run this once the array has
# ended, or submit it to run then:
#   sbatch --dependency=afterany:<job id> cluster/check_results.sh VOLUMES RESULTS
#SBATCH --job-name=check-volumes
#SBATCH --time=00:10:00
#SBATCH --output=check-volumes-%j.out
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: cluster/check_results.sh VOLUMES RESULTS" >&2
  exit 2
fi
shopt -s nullglob
# Each failure record holds the volume's name, then the message.
declare -A failure=()
for record in "$2"/.failed/*.txt; do
  { IFS= read -r name && IFS= read -r message; } <"$record" && failure[$name]=$message
done
total=0
failed=0
unfinished=0
for volume in "$1"/*.mat; do
  name=${volume##*/}
  total=$((total + 1))
  if [ -f "$2/$name" ]; then
    continue
  elif [ -n "${failure[$name]+set}" ]; then
    echo "failed: $name: ${failure[$name]}"
    failed=$((failed + 1))
  else
    echo "no result: $name"
    unfinished=$((unfinished + 1))
  fi
done
if [ "$total" -eq 0 ]; then
  echo "check_results: no .mat files in $1" >&2
  exit 2
fi
if [ "$failed" -ne 0 ]; then
  echo "$failed of $total volumes failed: fix these volumes (or analyse_volume.m), then submit the same array again"
fi
if [ "$unfinished" -ne 0 ]; then
  echo "$unfinished of $total volumes never finished: submit the same array again (volumes done are skipped)"
fi
[ $((failed + unfinished)) -eq 0 ] || exit 1
echo "all $total volumes have their result in $2"
