## sev_tridiagonal_Thomas in GNU Octave: both modes, refusals, and that Octave
## survives every refusal.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();

name = "sev_tridiagonal_Thomas";

## The worked example, from rows and from columns: outputs are columns.
a = [2 5 11]; b = [1 2]; c = [4 6]; f = [4 20 45];
for shape = {@(v) v, @(v) v(:)}
  s = shape{1};
  [l, d, u] = sev_tridiagonal_Thomas (s (a), s (b), s (c));
  assert (isequal (l, [2; 2]) && isequal (d, [2; 3; 7]) && isequal (u, [1; 2]));
  assert (isequal (sev_tridiagonal_Thomas (s (l), s (d), s (u), s (f)), [1; 2; 3]));
endfor

## Fewer outputs: the same factors in the slots asked for.
[l2, d2] = sev_tridiagonal_Thomas (a, b, c);
assert (isequal (l2, [2; 2]) && isequal (d2, [2; 3; 7]));
assert (isequal (sev_tridiagonal_Thomas (a, b, c), [2; 2]));
sev_tridiagonal_Thomas (a, b, c);
assert (isequal (ans, [2; 2]));

## Zero pivot: infinities and NaNs by IEEE 754 rules.
[l, d, u] = sev_tridiagonal_Thomas (0, 1, 1);  # order 1: only a is read
assert (isequal (d, 0) && isequal (size (l), [0 1]));
[l, d, u] = sev_tridiagonal_Thomas ([0 1], 1, 1);
assert (isequal (l, Inf) && isequal (d, [0; -Inf]) && isequal (u, 1));
assert (all (isnan (sev_tridiagonal_Thomas (l, d, u, [1 1]))));

## Order 1, order 0, and n taken from a (or f) alone.
[l, d, u] = sev_tridiagonal_Thomas (-4, [], []);
assert (isequal (size (l), [0 1]) && isequal (d, -4) && isequal (size (u), [0 1]));
assert (sev_tridiagonal_Thomas ([], -4, [], 2), -0.5);
[l, d, u] = sev_tridiagonal_Thomas ([], [], []);
assert (isequal (size (l), [0 1]) && isequal (size (d), [0 1]) && isequal (size (u), [0 1]));
assert (isequal (size (sev_tridiagonal_Thomas ([], [], [], zeros (1, 0))), [0 1]));
[l, d, u] = sev_tridiagonal_Thomas ([4 1; 1 4], [1 1 1 99], [1 1 1 99]);
assert (size (d), [4 1]);
assert (isequal (sev_tridiagonal_Thomas ([2 2 99], [2 3 7 99], [1 2 99], f), [1; 2; 3]));

## Bit for bit against the recurrences written out in Octave, and the residual
## of a diagonally dominant system.
rand ("seed", 1);
n = 200;
a = 4 * rand (n, 1) - 2; b = 4 * rand (n - 1, 1) - 2; c = 4 * rand (n - 1, 1) - 2;
f = rand (n, 1);
[l, d, u] = sev_tridiagonal_Thomas (a, b, c);
dd = zeros (n, 1); ll = zeros (n - 1, 1); dd(1) = a(1);
for k = 1:n-1
  ll(k) = c(k) / dd(k);
  dd(k+1) = a(k+1) - ll(k) * b(k);
endfor
assert (isequal (l, ll) && isequal (d, dd) && isequal (u, b));
y = zeros (n, 1); y(1) = f(1);
for k = 1:n-1
  y(k+1) = f(k+1) - y(k) * ll(k);
endfor
xx = zeros (n, 1); xx(n) = y(n) / dd(n);
for i = n-1:-1:1
  xx(i) = (y(i) - xx(i+1) * b(i)) / dd(i);
endfor
assert (isequal (sev_tridiagonal_Thomas (l, d, u, f), xx));

n = 10000;
b = 2 * rand (n - 1, 1) - 1; c = 2 * rand (n - 1, 1) - 1;
a = (abs ([0; c]) + abs ([b; 0]) + 0.1) .* sign (rand (n, 1) - 0.5);
A = spdiags ([[c; 0], a, [0; b]], -1:1, n, n);
f = rand (n, 1);
[l, d, u] = sev_tridiagonal_Thomas (a, b, c);
x = sev_tridiagonal_Thomas (l, d, u, f);
assert (norm (A * x - f, Inf) / (norm (A, Inf) * norm (x, Inf) * eps) < 4);

## Other numbers of inputs: no outputs, no error.
sev_tridiagonal_Thomas ();
sev_tridiagonal_Thomas (1, 2);
sev_tridiagonal_Thomas (1, 2, 3, 4, 5);

## Refusals (tridiag/tests/refusals.txt), each followed by a call that must still work.
a = [2 5 11]; b = [1 2]; c = [4 6]; f = [4 20 45];
function still_works (a, b, c, f)
  [l, d, u] = sev_tridiagonal_Thomas (a, b, c);
  assert (isequal (sev_tridiagonal_Thomas (l, d, u, f), [1; 2; 3]));
endfunction
check_refusals (name, @() still_works (a, b, c, f));

## Help for both modes.
text = evalc ("help sev_tridiagonal_Thomas");
assert (! isempty (strfind (text, "[l, d, u] = sev_tridiagonal_Thomas (a, b, c)")));
assert (! isempty (strfind (text, "x = sev_tridiagonal_Thomas (l, d, u, f)")));

disp ("sev_tridiagonal_Thomas: Octave tests passed");
