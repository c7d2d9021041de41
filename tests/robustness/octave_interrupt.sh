#!/usr/bin/env bash
# octave_interrupt.sh OCTAVE_CLI PLUGIN_DIR CASE...
# Ctrl-C in GNU Octave: one octave-cli process reads commands from a pipe and
# starts a loop of three calls of several seconds each, every call in a
# try/catch; a second after the loop starts it gets SIGINT. The call must end
# within 0.5 s of the signal with Octave's own interrupt, as Octave's functions
# do: the catch does not catch it, the loop ends at its first call, the output
# is left unassigned, and the same process must then run the next statement and
# give the right result of a small call. Done for each CASE, a plug-in's
# <folder>/tests/octave_interrupt.sh, which sets name, setup, call, output and check
# (see interrupt below).
set -euo pipefail
octave=$1
plugins=$2
shift 2
limit_ms=500

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/in"
# In the scratch folder: an Octave ended by the cleanup's SIGTERM leaves nothing behind.
(cd "$work" && exec "$octave" --norc --no-history --no-window-system <in >out 2>&1) &
pid=$!
exec 3>"$work/in"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

fail() {
  echo "FAIL: $1"
  echo "--- Octave's output:"
  cat "$work/out"
  exit 1
}

# Waits up to $2 seconds for a line of Octave's output matching $1.
await() {
  local deadline=$(($(now_ms) + $2 * 1000))
  until grep -q -- "$1" "$work/out"; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no '$1' within $2 s"
    kill -0 "$pid" 2>/dev/null || fail "octave-cli ended before printing '$1'"
    sleep 0.005
  done
}

send() { printf '%s\n' "$1" >&3; }

send "sigterm_dumps_octave_core (false); addpath ('$plugins'); disp ('ready'); fflush (stdout);"
await '^ready' 60

# interrupt NAME SETUP CALL OUTPUT CHECK
#   SETUP makes the inputs, CALL assigns OUTPUT in a call of several seconds,
#   CHECK is a small call that must then give the right result.
interrupt() {
  local name=$1 setup=$2 call=$3 output=$4 check=$5
  send "$setup clear $output; printf ('start %s\n', '$name'); fflush (stdout);"
  send "for k = 1:3, try, $call; printf ('finished %s %d\n', '$name', k); catch err, printf ('caught %s %d %s\n', '$name', k, err.identifier); end, end"
  send "printf ('assigned %s %d\n', '$name', exist ('$output', 'var')); fflush (stdout);"
  await "^start $name" 120
  sleep 1
  local sent
  sent=$(now_ms)
  kill -INT "$pid"
  await "^assigned $name" 30
  local took=$(($(now_ms) - sent))
  ! grep -q "^caught $name" "$work/out" || fail "try/catch caught the interrupt of $name"
  ! grep -q "^finished $name" "$work/out" || fail "a call of $name went on after SIGINT"
  [ "$took" -le "$limit_ms" ] || fail "$name stopped $took ms after SIGINT (limit $limit_ms ms)"
  grep -q "^assigned $name 0" "$work/out" || fail "$name left its output assigned"
  send "$check printf ('next %s ok\n', '$name'); fflush (stdout);"
  await "^next $name ok" 30
  echo "ok $name: interrupted $took ms after SIGINT; the next call was right"
}

for case in "$@"; do
  # shellcheck source=/dev/null
  . "$case"
  interrupt "$name" "$setup" "$call" "$output" "$check"
done

send "exit (0)"
exec 3>&-
wait "$pid"
pid=
