## sev_distance_transform_3d_dll in GNU Octave: values, refusals, and that
## Octave survives every refusal.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();

name = "sev_distance_transform_3d_dll";
s2 = 1 + sqrt (2) / 2;
s3 = s2 + 1 / sqrt (3);

## One source at the centre of 5x5x5.
BW = zeros (5, 5, 5, "uint8");
BW(3, 3, 3) = 1;
D = sev_distance_transform_3d_dll (BW);
assert (class (D), "double");
assert (size (D), [5 5 5]);
expected = zeros (5, 5, 5);
[i, j, k] = ndgrid (2:4, 2:4, 2:4);
away = (i != 3) + (j != 3) + (k != 3);
levels = [0 1 s2 s3];
expected(2:4, 2:4, 2:4) = levels(away + 1);
assert (D, expected, 1e-12);

## Ties: the voxel that leaves the heap first is used by the other (1.965926, not 2).
BW = zeros (3, 5, 5, "uint8");
BW(2, 2, 2) = 1;
BW(2, 3, 4) = 1;
D = sev_distance_transform_3d_dll (BW);
assert (squeeze (D(2, 2:4, 2:4)), [0 1 1; 1 1 0; 1.965926 1.707107 1], 5e-7);

## Sources at two (then three) face neighbours of a voxel, on different axes:
## the first-order update gives 1/sqrt(2) (then 1/sqrt(3)) there, below 1.
BW = zeros (5, 5, 5, "uint8");
BW(2, 3, 3) = 1;
BW(3, 2, 3) = 1;
assert (sev_distance_transform_3d_dll (BW)(3, 3, 3), 1 / sqrt (2), 1e-15);
BW(3, 3, 2) = 1;
assert (sev_distance_transform_3d_dll (BW)(3, 3, 3), 1 / sqrt (3), 1e-15);

## A line, and inputs that give all zeros.
BW = zeros (6, 3, 3, "uint8");
BW(2, 2, 2) = 1;
assert (sev_distance_transform_3d_dll (BW)(:, 2, 2)', [0 0 1 2 3 0]);
BW = zeros (5, 5, 5, "uint8");
BW(3, 3, 3) = 255;
BW(1, 3, 3) = 1;
assert (sev_distance_transform_3d_dll (BW), zeros (5, 5, 5));
assert (sev_distance_transform_3d_dll (ones (3, 3, 3, "uint8")), zeros (3, 3, 3));
assert (size (sev_distance_transform_3d_dll (zeros (0, 4, 4, "uint8"))), [0 4 4]);

## Dense sources: every voxel of a checkerboard has a source on each axis.
[i, j, k] = ndgrid (1:8, 1:8, 1:8);
BW = uint8 (mod (i + j + k, 2) == 1);
D = sev_distance_transform_3d_dll (BW);
inner = D(2:7, 2:7, 2:7);
assert (inner(BW(2:7, 2:7, 2:7) == 1), zeros (108, 1));
assert (inner(BW(2:7, 2:7, 2:7) == 0), repmat (1 / sqrt (3), 108, 1), 1e-15);

## Spacing 1 and [1 1 1] give the one-input result bit for bit, [s s s] s times
## it, on the edge cases above and on random volumes; [0.5 0.5 2.5] counts each
## step in its own axis's spacing.
[i, j, k] = ndgrid (1:8, 1:8, 1:8);
volumes = {BW, zeros(5, 5, 5, "uint8"), ones(3, 3, 3, "uint8"), zeros(0, 4, 4, "uint8"), ...
           uint8(mod (i + j + k, 2) == 1)};
volumes{2}(3, 3, 3) = 1;
for seed = 1:20
  rand ("seed", seed);
  volumes{end+1} = uint8 (rand (randi (12, 1, 3) + 2) < [0.01 0.1 0.5](mod (seed, 3) + 1));
endfor
for v = 1:numel (volumes)
  plain = sev_distance_transform_3d_dll (volumes{v});
  assert (isequal (sev_distance_transform_3d_dll (volumes{v}, 1), plain));
  assert (isequal (sev_distance_transform_3d_dll (volumes{v}, [1 1 1]), plain));
  assert (isequal (sev_distance_transform_3d_dll (volumes{v}, [0.3; 0.3; 0.3]), 0.3 * plain));
  assert (isequal (sev_distance_transform_3d_dll (volumes{v}, 0.3), 0.3 * plain));
endfor
BW = zeros (5, 5, 7, "uint8");
BW(3, 3, 4) = 1;
D = sev_distance_transform_3d_dll (BW, [0.5 0.5 2.5]);
assert ([D(2, 3, 4), D(3, 4, 4), D(3, 3, 3), D(3, 3, 6)], [0.5 0.5 2.5 5]);
assert (D(2, 2, 4), 0.5 * s2, 1e-15);
assert (D(1, :), zeros (1, 35));
try
  sev_distance_transform_3d_dll (BW, [1 1e100 1]);
  error ("spacings 1e100 apart were accepted");
catch err
  assert (err.identifier, "sev_distance_transform_3d_dll:badSpacing");
  assert (err.message, ["sev_distance_transform_3d_dll: The spacings must lie within a " ...
                        "factor of 1e100 of each other."]);
end_try_catch

## Under an address-space limit, as cluster jobs run: 500 MiB hold octave-cli
## (about 180 MB), BW (8 MB), D (64 MB) and the scratch that a single source
## needs (8 MB of state, a queue of a few MB), and the result is the one
## without the limit.
BW = zeros (200, 200, 200, "uint8");
BW(100, 100, 100) = 1;
unlimited = sev_distance_transform_3d_dll (BW);
limited_file = [tempname() ".bin"];
child = sprintf (["addpath ('%s'); load_plugins (); BW = zeros (200, 200, 200, 'uint8');" ...
                  " BW(100, 100, 100) = 1; D = sev_distance_transform_3d_dll (BW);" ...
                  " save ('-binary', '%s', 'D');"], getenv ("MEX_OCTAVE_TEST_LIB"), limited_file);
[status, output] = system (sprintf ("prlimit --as=%d %s --norc --no-history --eval \"%s\" 2>&1",
                                    500 * 2^20, fullfile (OCTAVE_HOME (), "bin", "octave-cli"),
                                    child));
if (status != 0)
  error ("the call under the limit failed (status %d):\n%s", status, output);
endif
limited = load (limited_file).D;
delete (limited_file);
assert (isequal (limited, unlimited));
clear unlimited limited;

## Refusals (distance/tests/refusals.txt), each followed by a call that must still work.
BW = zeros (5, 5, 5, "uint8");
BW(3, 3, 3) = 1;
good = sev_distance_transform_3d_dll (BW);
check_refusals (name, @() assert (sev_distance_transform_3d_dll (BW), good));

## The help text.
text = evalc ("help sev_distance_transform_3d_dll");
assert (! isempty (strfind (text, "D = sev_distance_transform_3d_dll (BW)")));
assert (! isempty (strfind (text, "D = sev_distance_transform_3d_dll (BW, spacing)")));

disp ("sev_distance_transform_3d_dll: Octave tests passed");
