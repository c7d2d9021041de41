#!/usr/bin/env bash
# The job-array recipe (cluster/) on a one-node Slurm cluster that this test starts
# on this machine: its own munged, slurmctld and slurmd, with their key, sockets,
# configuration, state and logs in a temporary folder and ports found free at
# start, so that two runs on one machine do not meet. A few small volumes, one of
# them named with shell code, go through `sbatch --array=...`; the results must
# equal a plain loop's and the name must run nothing. Then two arrays overlap and
# a task is cancelled while it works: no volume may be done twice or reported
# failed falsely, the cancelled task must leave no octave-workspace, and the final
# check must tell the volume that failed from the one to submit again, which a
# third array then does. The daemons are stopped by their process ids whatever
# the outcome.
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
NodeName=localhost NodeAddr=127.0.0.1 CPUs=6 RealMemory=8192 State=UNKNOWN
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

# Seven small volumes of random blobs, and one whose name is shell code and a
# pattern (the recipe must analyse it and run nothing); the shares of three tasks
# are uneven.
hostile='x$(touch PWNED)[1].mat'
"$octave" --norc --no-history --eval "
  rand ('seed', 7);
  mkdir ('$dir/volumes');
  for k = 1:8
    V = uint8 (rand (16, 14, 9 + k) > 0.7);
    save ('-v7', sprintf ('$dir/volumes/vol%d.mat', k), 'V');
  endfor
  movefile ('$dir/volumes/vol8.mat', '$dir/volumes/${hostile//\$/\\\$}');"
[ -f "$dir/volumes/$hostile" ] || fail "no volume named $hostile"

# Submits the recipe as its header shows, from the folder of the logs, and prints
# the array's job id.
start() {
  (cd "$dir" && sbatch --parsable "$@" "$recipe/volumes.sbatch" volumes results)
}
# Submits, waits for the array's end (sooner than sbatch --wait sees it) and
# fails if a task did.
submit() {
  local job
  job=$(start "$@") || fail "cannot submit the array"
  await_end "$job"
  [ "$(scontrol -o show job "$job" | grep -cv ' JobState=COMPLETED ')" -eq 0 ]
}
# Waits up to 120 s for a task's log to show a text.
await_line() {
  local log=$dir/$1 line=$2 deadline=$((SECONDS + 120))
  until [ -f "$log" ] && grep -qF -- "$line" "$log"; do
    [ $SECONDS -lt $deadline ] || fail "no line '$line' in ${log##*/}"
    sleep 0.1
  done
}
await_end() {
  local deadline=$((SECONDS + 120))
  while [ -n "$(squeue -h -j "$1" 2>/dev/null)" ]; do
    [ $SECONDS -lt $deadline ] || fail "job $1 does not end"
    sleep 0.2
  done
}
# Every result file but big.mat's equals what a plain loop over the volumes gives.
same_as_loop() {
  "$octave" --norc --no-history --eval "
    addpath ('$plugins', '$recipe');
    for r = dir ('$dir/results/*.mat')'
      if (! strcmp (r.name, 'big.mat'))
        data = load (fullfile ('$dir/volumes', r.name));
        assert (load (fullfile ('$dir/results', r.name)), analyse_volume (data.V), 0);
      endif
    endfor" || fail "the array's results differ from a plain loop's"
}
# The volumes of the lines of one kind ("started", "done", "failed", ...) in the
# tasks' logs, one a line, sorted.
logged() {
  cat "$dir"/volumes-*.out | sed -n "s/^\(.*\.mat\): $1\(: .*\)\{0,1\}$/\1/p" | sort
}
results() { (cd "$dir/results" && ls); }
names() { printf '%s\n' "$@"; }
# The final check's output, and whether it failed.
check() {
  checked=$("$recipe/check_results.sh" "$dir/volumes" "$dir/results") && return
  echo "$checked"
  return 1
}
no_code_ran() {
  [ -z "$(find "$dir" -name PWNED)" ] || fail "a volume's name ran as shell code"
}

export MEX_RECIPE=$recipe MEX_PLUGINS=$plugins
MEX_HOST=octave submit --array=1-3 || fail "the job array failed (status $?)"
echo "array of 3 tasks over 8 volumes (octave-cli): done"
[ "$(logged done)" = "$(names vol{1..7}.mat "$hostile")" ] ||
  fail "each volume is not done once: $(logged done)"
shares=(- "vol1 vol4 vol7" "vol2 vol5 x\$(touch PWNED)[1]" "vol3 vol6")
for task in 1 2 3; do
  got=$(sed -n 's/^\(.*\)\.mat: done$/\1/p' "$dir"/volumes-*_"$task".out | tr '\n' ' ')
  [ "$got" = "${shares[task]} " ] || fail "task $task did $got, not its share ${shares[task]}"
done
same_as_loop
no_code_ran
check || fail "the final check failed"

# A second round, as after a failure: two results gone, a volume that is not 3-D
# and a bigger one. Two arrays overlap: the first is suspended while it works on
# big.mat, and the second, through `matlab -batch` (which a stand-in here runs in
# octave-cli), must leave big.mat alone; then the task that holds it is cancelled.
rm "$dir/results/vol2.mat" "$dir/results/vol5.mat" "$dir"/volumes-*.out
"$octave" --norc --no-history --eval "
  V = uint8 (ones (4)); save ('-v7', '$dir/volumes/bad.mat', 'V');
  V = uint8 (rand (160, 160, 160) > 0.7); save ('-v7', '$dir/volumes/big.mat', 'V');"
cat >"$dir/bin/matlab" <<EOF2
#!/bin/sh
[ "\$1" = -batch ] && [ \$# -eq 2 ] || { echo "stand-in matlab: -batch CODE only" >&2; exit 2; }
exec "$octave" --norc --no-history --eval "\$2"
EOF2
chmod +x "$dir/bin/matlab"
# By name: bad big vol1 ... vol7 x..., so that big.mat is the first volume of the
# second task of each array.
first=$(MEX_HOST=octave start --array=1-2) || fail "cannot submit the first array"
await_line "volumes-${first}_2.out" "big.mat: started"
scontrol suspend "${first}_2"
PATH=$dir/bin:$PATH MEX_HOST=matlab submit --array=1-3 && fail "the second array passed with a volume that fails"
held=$(grep -h '^big\.mat: held by ' "$dir"/volumes-*.out) ||
  fail "the second array does not report big.mat as held"
# The claim lasts the task's time limit (an hour) and 5 minutes.
[[ $held = *"(task 2 of array $first) on localhost until "* ]] &&
  [ $(($(date -d "${held##* until }" +%s) - $(date +%s))) -le 3900 ] ||
  fail "the second array does not name the task that holds big.mat, and until when: $held"
# Slurm stops a suspended task with SIGKILL: resumed, it gets SIGTERM.
scontrol resume "${first}_2"
scancel "${first}_2"
await_end "$first"
[ ! -e "$dir/octave-workspace" ] || fail "the cancelled task left octave-workspace"
[ "$(logged started | grep -c '^big\.mat$')" -eq 1 ] || fail "big.mat was started twice"
[ "$(logged done | grep -v '^big')" = "$(names vol2.mat vol5.mat)" ] ||
  fail "the overlapping arrays did $(logged done), not vol2 vol5 once each"
[ "$(logged failed | uniq)" = bad.mat ] || fail "the arrays report as failed: $(logged failed)"
[ "$(results)" = "$(names vol{1..7}.mat "$hostile")" ] || fail "the results are $(results)"
same_as_loop
check && fail "the final check passed with results missing"
[ "$(grep -v '^failed: bad.mat: ' <<<"$checked" | grep -v '^[0-9]* of')" = "no result: big.mat" ] ||
  fail "the final check does not name big.mat alone as unfinished"
grep -q "^1 of 10 volumes failed: fix these volumes" <<<"$checked" &&
  grep -q "^1 of 10 volumes never finished: submit the same array again" <<<"$checked" ||
  fail "the final check does not tell which to fix and which to submit again"
echo "overlapping arrays: vol2 vol5 done once, bad.mat failed, big.mat held, then cancelled"

# The same array again finishes big.mat; bad.mat fails as before.
rm "$dir"/volumes-*.out
MEX_HOST=octave submit --array=1-2 && fail "the array passed with a volume that fails"
[ "$(logged done)" = big.mat ] || fail "the third array did $(logged done), not big.mat"
[ "$(logged failed)" = bad.mat ] || fail "the third array reports as failed: $(logged failed)"
check && fail "the final check passed without bad.mat's result"
[ "$(grep -v '^[0-9]* of' <<<"$checked" | sed 's/^\(failed: bad\.mat\): .*/\1/')" = "failed: bad.mat" ] ||
  fail "the final check names: $checked"
grep -q "submit the same array again (volumes" <<<"$checked" && fail "the final check asks to submit again"
no_code_ran
echo "the array again: big.mat done; the final check names bad.mat, failed, to fix"
