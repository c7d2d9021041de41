#!/bin/bash
# A Slurm job array over a folder of volumes: each task analyses its share of them
# in GNU Octave (octave-cli) or MATLAB (matlab -batch), the same lines in both, and
# writes one result file per volume.
#
#   sbatch --array=1-20 cluster/volumes.sbatch VOLUMES RESULTS
#   sbatch --dependency=afterany:<job id> cluster/check_results.sh VOLUMES RESULTS
#
# VOLUMES: a folder of .mat files, each holding one volume, V. RESULTS: the folder
# (made when missing) that gets a .mat file of the same name for each, holding the
# fields of analyse_volume(V) (HDF5: MATLAB's -v7.3, Octave's -hdf5), or else a
# failure record that check_results.sh reports. With N tasks, task k takes the
# k-th, (k+N)-th, ... volume by name. A volume whose result exists is skipped, so
# the same command, submitted again, does only what is missing; so is one that a
# task of another run holds, so that runs may overlap (run_share.m tells how a
# claim left by a stopped task expires). Each task's log names each volume when it
# starts and when it is done or failed. Submit from the folder that holds
# cluster/ (or set MEX_RECIPE to this folder).
#
# Environment (sbatch passes the submitting shell's on):
#   MEX_HOST     octave (the default) or matlab
#   MEX_PLUGINS  the folder of the plug-ins: in MATLAB, the unpacked archive's
#                mexplugins folder; in Octave, unset loads the installed package
#                (pkg load mexplugins)
#SBATCH --job-name=volumes
#SBATCH --cpus-per-task=1
#SBATCH --mem=4G
#SBATCH --time=01:00:00
#SBATCH --output=volumes-%A_%a.out
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: sbatch --array=1-N cluster/volumes.sbatch VOLUMES RESULTS" >&2
  exit 2
fi
# Outside an array (bash cluster/volumes.sbatch ...) one share holds every volume.
first=${SLURM_ARRAY_TASK_MIN:-1}
shares=${SLURM_ARRAY_TASK_COUNT:-1}
share=$((${SLURM_ARRAY_TASK_ID:-1} - first + 1))
if [ $((${SLURM_ARRAY_TASK_MAX:-1} - first + 1)) -ne "$shares" ]; then
  echo "volumes.sbatch: the array's task ids must run without gaps (--array=1-N)" >&2
  exit 2
fi

# A text as a string literal of both hosts: quotes doubled, in single quotes.
literal() { printf "'%s'" "${1//\'/\'\'}"; }
# When Slurm stops this task, in seconds since 1970 (0 if unknown): a claim that
# the task leaves on a volume expires 5 minutes after. An array task's own job id
# may also name its whole array, so ask for the task.
stops_at=0
job=${SLURM_JOB_ID:-}
[ -z "${SLURM_ARRAY_TASK_ID:-}" ] || job=${SLURM_ARRAY_JOB_ID}_$SLURM_ARRAY_TASK_ID
if [ -n "$job" ]; then
  end=$(timeout 60 squeue -h -j "$job" -o %e 2>/dev/null) || end=
  case $end in
    [0-9][0-9][0-9][0-9]-*) stops_at=$(date -d "$end" +%s 2>/dev/null) || stops_at=0 ;;
  esac
fi
recipe=${MEX_RECIPE:-${SLURM_SUBMIT_DIR:-$PWD}/cluster}
code="addpath($(literal "$recipe")); run_share($(literal "$1"), $(literal "$2"), $share, $shares, $(literal "${MEX_PLUGINS:-}"), $stops_at)"
case ${MEX_HOST:-octave} in
  # No octave-workspace in the submit folder when Slurm stops the task (SIGTERM).
  octave) exec octave-cli --norc --no-history --eval "crash_dumps_octave_core(false); $code" ;;
  matlab) exec matlab -batch "$code" ;;
  *) echo "volumes.sbatch: MEX_HOST is '$MEX_HOST': octave or matlab" >&2; exit 2 ;;
esac
