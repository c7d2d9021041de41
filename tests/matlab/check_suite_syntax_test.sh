#!/bin/sh
# check_suite_syntax_test.sh PYTHON CHECK SUITE
# tools/check-suite-syntax.py passes a copy of SUITE and refuses copies with one
# Octave-only line planted each, showing that line with its number.
set -u
python=$1 check=$2 suite=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cp "$suite" "$work/clean_suite.m"
if ! "$python" "$check" "$work" "$work/clean_suite.m" >"$work/out"; then
  echo "FAIL: a copy of $suite is refused:"; cat "$work/out"; failures=$((failures + 1))
fi
lines=$(wc -l <"$suite")
planted=$((lines + 1))
while IFS= read -r line; do
  cp "$suite" "$work/planted_suite.m"
  printf '%s\n' "$line" >>"$work/planted_suite.m"
  if "$python" "$check" "$work" "$work/planted_suite.m" >"$work/out"; then
    echo "FAIL: not refused: $line"; failures=$((failures + 1))
  elif ! grep -qF "planted_suite.m:$planted: " "$work/out" || ! grep -qF "    $line" "$work/out"; then
    echo "FAIL: refused without its line ($planted) shown: $line"; cat "$work/out"
    failures=$((failures + 1))
  fi
done <<'PLANTED'
s = "text";
x = 1; # a comment
if x != 2, x = 3; end
if !x, x = 1; end
x++;
x += 2;
y = 2 ** 3;
y = ones(3)(2);
printf('%d\n', x);
if x, x = 2; endif
for k = 1:2, x = k; endfor
while false, x = 1; endwhile
switch x, case 1, x = 2; endswitch
try, x = 1; catch, x = 2; end_try_catch
unwind_protect
function y = twice(x = 1)
PLANTED
[ "$failures" -eq 0 ] && echo "ok: a clean suite passes, 16 planted Octave-only lines refused"
exit "$failures"
