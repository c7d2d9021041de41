% sev_distance_transform_3d_dll, one test a section for MATLAB's runtests and a
% plain script for GNU Octave (tests/matlab/run_suites.m runs it): the help
% example (both forms), the values of the edge cases to the digits given, every row of
% refusals.txt, outputs that outlive the plug-in, and inputs left as they were.
% Only syntax that both hosts accept (tools/check-suite-syntax.py). The code
% before the first section runs before each test.
name = 'sev_distance_transform_3d_dll';
centre = zeros(5, 5, 5, 'uint8');
centre(3, 3, 3) = 1;
% Whether got is want to half a unit in the sixth decimal, the digits stated.
near = @(got, want) isequal(size(got), size(want)) && all(abs(got(:) - want(:)) <= 5e-7);

%% The help example: a distance of one along a face, 1.7071 across an edge
BW = zeros(5, 5, 5, 'uint8');
BW(3, 3, 3) = 1;
D = sev_distance_transform_3d_dll(BW);
assert(D(3, 3, 2) == 1);
assert(abs(D(2, 2, 3) - 1.7071) <= 5e-5);
assert(isequal(BW, centre));
BW(3, 3, 3) = 0;
BW(2, 3, 3) = 1;
BW(3, 2, 3) = 1;
D = sev_distance_transform_3d_dll(BW);
assert(abs(D(3, 3, 3) - 0.7071) <= 5e-5);

%% The spacing form: the help example, and unit spacings as the one-input call
BW = zeros(5, 5, 7, 'uint8');
BW(3, 3, 4) = 1;
kept = BW;
D = sev_distance_transform_3d_dll(BW, [0.5 0.5 2.5]);
assert(D(2, 3, 4) == 0.5 && D(3, 3, 5) == 2.5 && D(3, 3, 6) == 5);
assert(abs(D(2, 2, 4) - 0.8536) <= 5e-5);
assert(isequal(sev_distance_transform_3d_dll(BW, 2), 2 * sev_distance_transform_3d_dll(BW)));
assert(isequal(BW, kept));
plain = sev_distance_transform_3d_dll(BW);
assert(isequal(sev_distance_transform_3d_dll(BW, [1 1 1]), plain));
assert(isequal(sev_distance_transform_3d_dll(BW, 1), plain));
assert(isequal(sev_distance_transform_3d_dll(BW, [1; 1; 1]), plain));

%% One source at the centre: every voxel's distance
BW = zeros(5, 5, 5, 'uint8');
BW(3, 3, 3) = 1;
D = sev_distance_transform_3d_dll(BW);
assert(isa(D, 'double') && isequal(size(D), [5 5 5]));
assert(isequal(BW, centre));
[i, j, k] = ndgrid(1:5);
away = abs(i - 3) + abs(j - 3) + abs(k - 3);
interior = i > 1 & i < 5 & j > 1 & j < 5 & k > 1 & k < 5;
assert(all(D(~interior) == 0));
assert(D(3, 3, 3) == 0 && all(D(interior & away == 1) == 1));
assert(nnz(interior & away == 2) == 12 && near(D(interior & away == 2), 1.707107 * ones(12, 1)));
assert(nnz(interior & away == 3) == 8 && near(D(interior & away == 3), 2.284457 * ones(8, 1)));

%% Ties between equal distances are broken as the march queues them
BW = zeros(3, 5, 5, 'uint8');
BW(2, 2, 2) = 1;
BW(2, 3, 4) = 1;
D = sev_distance_transform_3d_dll(BW);
% Rows: the second index 2 to 4; columns: the third index 2 to 4.
assert(near(squeeze(D(2, 2:4, 2:4)), [0 1 1; 1 1 0; 1.965926 1.707107 1]));

%% A line, small volumes, and voxels that are no source
BW = zeros(6, 3, 3, 'uint8');
BW(2, 2, 2) = 1;
D = sev_distance_transform_3d_dll(BW);
assert(isequal(D(:, 2, 2)', [0 0 1 2 3 0]));
% Each: a volume whose distances are all zero.
none = {ones(3, 3, 3, 'uint8'), ones(2, 5, 5, 'uint8'), ones(5, 1, 5, 'uint8'), ...
        ones(5, 5, 2, 'uint8'), 255 * centre, 2 * centre, zeros(5, 5, 5, 'uint8'), ...
        zeros(0, 4, 4, 'uint8')};
border = zeros(5, 5, 5, 'uint8');
border(1, 3, 3) = 1;
none{end + 1} = border;
for n = 1:numel(none)
  D = sev_distance_transform_3d_dll(none{n});
  assert(isequal(size(D), size(none{n})) && ~any(D(:)), 'volume %d: distances not all zero', n);
end

%% A checkerboard of sources: 1/sqrt(3) between them, however dense
for n = [7 8]
  [i, j, k] = ndgrid(1:n);
  sources = mod(i + j + k, 2) == 0;
  D = sev_distance_transform_3d_dll(uint8(sources));
  interior = i > 1 & i < n & j > 1 & j < n & k > 1 & k < n;
  assert(all(D(sources) == 0), 'n = %d: a source is not at 0', n);
  others = interior & ~sources;
  assert(near(D(others), 0.577350 * ones(nnz(others), 1)), 'n = %d: not 1/sqrt(3)', n);
end

%% Every refused call of refusals.txt, each followed by a good call
good = sev_distance_transform_3d_dll(centre);
check_refusal_table(name, @() assert_outputs(name, {centre}, {good}));

%% Outputs outlive clear mex and clear functions
check_outputs_outlive(name, {centre}, 1);
