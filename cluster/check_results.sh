#!/bin/bash
# The final step of a job array over volumes (volumes.sbatch): names every volume
# that has no result file and fails if there is any. Run it once the array has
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
total=0
missing=0
for volume in "$1"/*.mat; do
  name=${volume##*/}
  total=$((total + 1))
  if [ ! -f "$2/$name" ]; then
    echo "no result: $name"
    missing=$((missing + 1))
  fi
done
if [ "$total" -eq 0 ]; then
  echo "check_results: no .mat files in $1" >&2
  exit 2
fi
if [ "$missing" -ne 0 ]; then
  echo "$missing of $total volumes have no result: submit the same array again (volumes done are skipped)"
  exit 1
fi
echo "all $total volumes have their result in $2"
