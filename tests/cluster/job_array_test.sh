#!/usr/bin/env bash
# The job-array recipe (cluster/) on a one-node Slurm cluster that this test starts
# on this machine: its own munged, slurmctld and slurmd, with their key, sockets,
# configuration, state and logs in a temporary folder and ports found free at
# start, so that two runs on one machine do not meet. A few small volumes go through
# `sbatch --wait --array=...`; the results must equal a plain loop's, and the final
# check must name what is missing. The daemons are stopped by their process ids
# whatever the outcome.
#   job_array_test.sh RECIPE_DIR OCTAVE_PLUGIN_DIR OCTAVE_CLI
# Exit 77 (skipped) when the daemons cannot be started here; with
# MEX_REQUIRE_ALL_LAYERS=ON (CI) that is a failure.
set -euo pipefail
recipe=$1
plugins=$2
octave=$3

skip() {
  if [ "${MEX_REQUIRE_ALL_LAYERS:-OFF}" = ON ]; then
    echo "$*, and every test layer must run (MEX_REQUIRE_ALL_LAYERS)"
    exit 1
  fi
  echo "$*: skipped"
  exit 77
}
# Fails, showing the end of each task's log.
fail() {
  local log
  for log in "${dir:-}"/volumes-*.out; do
    [ -f "$log" ] && { echo "--- ${log##*/}"; tail -n 10 "$log"; }
  done
  echo "FAIL: $*"
  exit 1
}

[ "$(id -u)" -eq 0 ] || skip "a Slurm cluster of our own needs root (its daemons run as root)"
for tool in mungekey munged slurmctld slurmd sbatch scontrol sinfo squeue scancel; do
  command -v "$tool" >/dev/null ||
    skip "$tool not found (install munge slurmctld slurmd slurm-client)"
done

# A Slurm job around this test would lend its settings to sbatch.
while read -r name; do unset "$name"; done < <(compgen -v | grep -E '^(SLURM|SBATCH)_' || true)

dir=$(mktemp -d "${TMPDIR:-/tmp}/cluster-test.XXXXXX")
# munged wants its socket's folders open to everyone (the key stays 0600).
chmod 755 "$dir"
pids=()
stop() {
  local status=$? pid i
  [ ${#pids[@]} -lt 2 ] || timeout 10 scancel --quiet --user="$(id -un)" 2>/dev/null || true
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$dir"
  exit "$status"
}
trap stop EXIT
trap 'exit 1' INT TERM

# Two ports that nothing listens on or connects from, below the range the kernel
# hands out for outgoing connections.
free_port() {
  local taken port
  taken=" $* $(tail -q -n +2 /proc/net/tcp /proc/net/tcp6 2>/dev/null |
                 while read -r _ local _; do printf '%d ' $((16#${local##*:})); done) "
  while :; do
    port=$((20000 + RANDOM % 12000))
    case $taken in *" $port "*) ;; *) echo "$port"; return ;; esac
  done
}
ctld_port=$(free_port)
slurmd_port=$(free_port "$ctld_port")

mkdir "$dir/state" "$dir/spool" "$dir/bin"
mungekey --create --keyfile="$dir/munge.key"
cat >"$dir/slurm.conf" <<EOF
ClusterName=recipetest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge.socket
CredType=cred/munge
MailProg=/bin/true
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SlurmdParameters=config_overrides
MpiDefault=none
ReturnToService=2
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
NodeName=localhost NodeAddr=127.0.0.1 CPUs=2 RealMemory=8192 State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$dir/slurm.conf

# Waits up to 30 s for a daemon's readiness check; skips, with its log's end, if
# the daemon ends or never gets ready.
await() {
  local name=$1 pid=$2 log=$3 deadline=$((SECONDS + 30))
  shift 3
  while [ $SECONDS -lt $deadline ]; do
    timeout 5 "$@" >/dev/null 2>&1 && return
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  tail -n 15 "$log" 2>/dev/null
  skip "$name could not be started here (its log's end is above)"
}
munged -F --key-file="$dir/munge.key" --socket="$dir/munge.socket" \
  --pid-file="$dir/munged.pid" --seed-file="$dir/munged.seed" >"$dir/munged.log" 2>&1 &
pids+=($!)
await munged $! "$dir/munged.log" test -S "$dir/munge.socket"
slurmctld -D >"$dir/slurmctld.out" 2>&1 &
pids+=($!)
await slurmctld $! "$dir/slurmctld.out" scontrol ping
slurmd -D -N localhost >"$dir/slurmd.out" 2>&1 &
pids+=($!)
await slurmd $! "$dir/slurmd.out" sh -c 'sinfo -h -o %T | grep -qx idle'
echo "one-node Slurm cluster up: slurmctld on port $ctld_port, slurmd on port $slurmd_port"

# Seven small volumes of random blobs; the shares of three tasks are uneven.
"$octave" --norc --no-history --eval "
  rand ('seed', 7);
  mkdir ('$dir/volumes');
  for k = 1:7
    V = uint8 (rand (16, 14, 9 + k) > 0.7);
    save ('-v7', sprintf ('$dir/volumes/vol%d.mat', k), 'V');
  endfor"

# Runs the recipe as its header shows, from the folder of the logs.
submit() {
  (cd "$dir" && timeout 300 sbatch --wait --quiet "$@" "$recipe/volumes.sbatch" volumes results)
}
# Every result file equals what a plain loop over the volumes gives.
same_as_loop() {
  "$octave" --norc --no-history --eval "
    addpath ('$plugins', '$recipe');
    for k = 1:7
      name = sprintf ('vol%d.mat', k);
      data = load (['$dir/volumes/' name]);
      assert (load (['$dir/results/' name]), analyse_volume (data.V), 0);
    endfor" || fail "the array's results differ from a plain loop's"
}
# The lines of one kind ("done", "done before", "failed") in the tasks' logs, sorted.
logged() {
  cat "$dir"/volumes-*.out | sed -n "s/^\(vol[0-9]*\|bad\)\.mat: $1\(:.*\)\{0,1\}$/\1/p" | sort | tr '\n' ' '
}

export MEX_RECIPE=$recipe MEX_PLUGINS=$plugins
MEX_HOST=octave submit --array=1-3 || fail "the job array failed (status $?)"
echo "array of 3 tasks over 7 volumes (octave-cli): done"
[ "$(logged done)" = "vol1 vol2 vol3 vol4 vol5 vol6 vol7 " ] ||
  fail "each volume is not done once: $(logged done)"
for task in 1 2 3; do
  shares=(- "vol1 vol4 vol7" "vol2 vol5" "vol3 vol6")
  got=$(sed -n 's/^\(vol[0-9]*\)\.mat: done$/\1/p' "$dir"/volumes-*_"$task".out | tr '\n' ' ')
  [ "$got" = "${shares[task]} " ] || fail "task $task did $got, not its share ${shares[task]}"
done
same_as_loop
"$recipe/check_results.sh" "$dir/volumes" "$dir/results" || fail "the final check failed"

# A second round, as after a failure: two results gone and a volume that is not 3-D.
# The same lines through `matlab -batch`, which a stand-in here runs in octave-cli.
rm "$dir/results/vol2.mat" "$dir/results/vol5.mat" "$dir"/volumes-*.out
"$octave" --norc --no-history --eval "V = uint8 (ones (4)); save ('-v7', '$dir/volumes/bad.mat', 'V');"
check=$("$recipe/check_results.sh" "$dir/volumes" "$dir/results") && fail "the final check passed with results missing"
echo "$check"
[ "$(grep '^no result' <<<"$check" | tr '\n' ' ')" = "no result: bad.mat no result: vol2.mat no result: vol5.mat " ] ||
  fail "the final check does not name the volumes without results"
cat >"$dir/bin/matlab" <<EOF
#!/bin/sh
[ "\$1" = -batch ] && [ \$# -eq 2 ] || { echo "stand-in matlab: -batch CODE only" >&2; exit 2; }
exec "$octave" --norc --no-history --eval "\$2"
EOF
chmod +x "$dir/bin/matlab"
PATH=$dir/bin:$PATH MEX_HOST=matlab submit --array=1-2 && fail "the array passed with a volume that fails"
[ "$(logged done)" = "vol2 vol5 " ] || fail "the second round did $(logged done), not vol2 vol5"
[ "$(logged 'done before')" = "vol1 vol3 vol4 vol6 vol7 " ] || fail "the second round redid volumes done"
[ "$(logged failed)" = "bad " ] || fail "the second round does not report bad.mat as failed"
echo "second array of 2 tasks (matlab -batch, stand-in): vol2 vol5 done, bad.mat failed, the rest skipped"
same_as_loop
check=$("$recipe/check_results.sh" "$dir/volumes" "$dir/results") && fail "the final check passed without bad.mat's result"
[ "$(grep '^no result' <<<"$check")" = "no result: bad.mat" ] || fail "the final check names: $check"
echo "results equal a plain loop's; the final check names the one volume that failed"
