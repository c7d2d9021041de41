## exact_distance_transform_3d in GNU Octave: results against a brute force in
## Octave (check_exact_distance.m), every class, refusals, and that Octave
## survives every refusal.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();
addpath (fileparts (mfilename ("fullpath")));

name = "exact_distance_transform_3d";

## Random volumes of 1, 2 and 3 dimensions (a dimension of 1 between others
## too), of every density, without spacing and with spacings exact, awkward,
## scalar and far apart: D bit for bit, IDX a feature at distance D.
shapes = {[1 40], [37 1], [13 17], [9 1 11], [1 8 9], [1 1 23], [7 9 11], [2 3 40], [12 12 12]};
spacings = {[], [0.5 0.5 2.5], [0.3; 1/3; 1.9], 0.7, [1e-3 7 0.9], [1 1 1]};
rand ("seed", 17);
checked = 0;
for s = 1:numel (shapes)
  for density = [0 0.003 0.03 0.2 0.6 1]
    BW = rand (shapes{s}) < density;
    for p = 1:numel (spacings)
      context = sprintf ("%s, density %g, spacing %s", mat2str (shapes{s}), density,
                         mat2str (spacings{p}));
      if (isempty (spacings{p}))
        [D, IDX] = exact_distance_transform_3d (BW);
      else
        [D, IDX] = exact_distance_transform_3d (BW, spacings{p});
      endif
      check_exact_distance (context, BW, spacings{p}, D, IDX);
      checked += 1;
    endfor
  endfor
endfor
printf ("%d random volumes as the brute force gives them\n", checked);

## Every class: the nonzero elements are the features (NaN too, -0 not), with the
## result of the logical volume of them; the input is left as it was.
BW = rand (6, 5, 4) < 0.1;
[want, want_idx] = exact_distance_transform_3d (BW);
[want_spaced, want_spaced_idx] = exact_distance_transform_3d (BW, [0.3 1.9 0.7]);
for cls = {"double", "single", "int8", "uint8", "int16", "uint16", "int32", "uint32", ...
           "int64", "uint64", "logical"}
  V = cast (zeros (size (BW)), cls{1});
  if (isfloat (V))
    V(BW) = NaN;
    V(! BW) = -0;
  elseif (islogical (V))
    V(BW) = true;
  elseif (intmin (cls{1}) < 0)
    V(BW) = intmin (cls{1});  # the sign bit alone
  else
    V(BW) = intmax (cls{1});
  endif
  kept = V;
  [D, IDX] = exact_distance_transform_3d (V);
  assert (isequal (D, want) && isequal (IDX, want_idx), "class %s", cls{1});
  [D, IDX] = exact_distance_transform_3d (V, [0.3 1.9 0.7]);
  assert (isequal (D, want_spaced) && isequal (IDX, want_spaced_idx), "class %s, spaced", cls{1});
  assert (isequaln (V, kept), "class %s: the input changed", cls{1});
endfor

## NaN among ordinary values; with no output asked for, D is ans.
exact_distance_transform_3d ([0 NaN 0 0 -0 0 3]);
assert (ans, [1 0 1 2 2 1 0]);

## Under an address-space limit, as cluster jobs run: a row of 2^23 elements
## (D 64 MB, IDX 32 MB) takes no scratch of its length, so 500 MB hold octave-cli
## (about 180 MB), BW, D and IDX, and the copies that Octave's MEX interface makes.
## The result is the one without the limit.
row = "BW = false (1, 2^23); BW([5 3000000 8000000]) = true;";
eval (row);
[unlimited, unlimited_idx] = exact_distance_transform_3d (BW);
limited_file = [tempname() ".bin"];
child = sprintf (["addpath ('%s'); load_plugins (); %s" ...
                  " [D, IDX] = exact_distance_transform_3d (BW);" ...
                  " save ('-binary', '%s', 'D', 'IDX');"],
                 getenv ("MEX_OCTAVE_TEST_LIB"), strrep (row, "'", "''"), limited_file);
[status, output] = system (sprintf ("prlimit --as=%d %s --norc --no-history --eval \"%s\" 2>&1",
                                    500 * 2^20, fullfile (OCTAVE_HOME (), "bin", "octave-cli"),
                                    child));
if (status != 0)
  error ("the call under the limit failed (status %d):\n%s", status, output);
endif
limited = load (limited_file);
delete (limited_file);
assert (isequal (limited.D, unlimited) && isequal (limited.IDX, unlimited_idx));
clear unlimited unlimited_idx limited BW;

## Refusals (exact/tests/refusals.txt), each followed by a call that must still work.
BW = false (5, 5, 5);
BW(3, 3, 3) = true;
[good, good_idx] = exact_distance_transform_3d (BW);
check_refusals (name, @() assert (nthargout (1:2, @(v) exact_distance_transform_3d (v), BW),
                                  {good, good_idx}));

## The help text.
text = evalc ("help exact_distance_transform_3d");
assert (! isempty (strfind (text, "D = exact_distance_transform_3d (BW)")));
assert (! isempty (strfind (text, "[D, IDX] = exact_distance_transform_3d (...)")));

disp ("exact_distance_transform_3d: Octave tests passed");
