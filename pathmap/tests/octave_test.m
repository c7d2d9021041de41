## seeded_path_map in GNU Octave: values, refusals, and that Octave survives every
## refusal.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();

## Both outputs of a call (a handle call would ask for none).
function [dx, dy] = path_map (varargin)
  [dx, dy] = seeded_path_map (varargin{:});
endfunction

name = "seeded_path_map";

## Values of the small cases.
[dx, dy] = path_map (ones (3), 2, 2);
assert (class (dx), "int8");
assert (class (dy), "int8");
assert (dx, int8 ([1 0 -1; 1 0 -1; 1 0 -1]));
assert (dy, int8 ([1 1 1; 0 0 0; -1 -1 -1]));
[dx, dy] = path_map (ones (3), 1, 1);
assert (dx, int8 ([0 -1 -1; 0 -1 -1; 0 -1 -1]));
assert (dy, int8 ([0 0 0; -1 -1 -1; -1 -1 -1]));
[dx, dy] = path_map (ones (1, 5), 1, 1, 1);
assert (dx, int8 ([0 -1 -1 -1 0]));
assert (dy, zeros (1, 5, "int8"));
[dx, dy] = path_map (ones (1, 5), 1, 1, -1);
assert (dx, int8 ([0 -1 -1 -1 0]));
[dx, dy] = path_map (ones (3), 2, 2, 0);
assert (dx, zeros (3, "int8"));
assert (dy, zeros (3, "int8"));
[dx, dy] = path_map (ones (4, 5), 2.9, 1.5);
[ex, ey] = path_map (ones (4, 5), 2, 1);
assert (isequal (dx, ex) && isequal (dy, ey));
[dx, dy] = path_map (ones (4, 5), int32 (2), single (1), uint8 (200));
assert (isequal (dx, ex) && isequal (dy, ey));
[dx, dy] = path_map (ones (4, 5), [2 9], 1:3);  # first elements
assert (isequal (dx, ex) && isequal (dy, ey));
[dx, dy] = path_map (ones (4, 5), 2, 1, 10000, {}, "x");  # extra inputs unread
assert (isequal (dx, ex) && isequal (dy, ey));
[dx, dy] = path_map (7, 1, 1);
assert (dx, int8 (0));
assert (dy, int8 (0));
for sz = {[0 0], [0 5], [3 0]}
  [dx, dy] = path_map (zeros (sz{1}), NaN, 100);
  assert (size (dx), sz{1});
  assert (size (dy), sz{1});
  assert (class (dx), "int8");
endfor

## An image wider than 32767 columns: every pixel points toward the seed.
[dx, dy] = path_map (ones (1, 40000), 33000, 1);
assert (dx, int8 ([ones(1, 32999), 0, -ones(1, 7000)]));
assert (nnz (dy), 0);

## From every pixel of a random image, the steps lead back to the seed.
rand ("seed", 3);
I = rand (30, 40);
I(5, 5) = NaN;
I(20, 30) = Inf;
I(7:9, 11) = -0.5;
x0 = 12; y0 = 7;
[dx, dy] = path_map (I, x0, y0);
for start = 1:numel (I)
  [y, x] = ind2sub (size (I), start);
  for step = 1:numel (I)
    if (dx(y, x) == 0 && dy(y, x) == 0)
      break;
    endif
    [x, y] = deal (x + double (dx(y, x)), y + double (dy(y, x)));
  endfor
  assert ([x, y], [x0, y0]);
endfor

## Refusals (pathmap/tests/refusals.txt), each followed by a call that must still work.
function still_works ()
  [dx, dy] = seeded_path_map (ones (3), 2, 2);
  assert (dx(2, 1), int8 (1));
endfunction

check_refusals (name, @still_works);

disp ("seeded_path_map: Octave tests passed");
