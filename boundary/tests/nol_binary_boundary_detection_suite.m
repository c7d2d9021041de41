% nol_binary_boundary_detection, one test a section for MATLAB's runtests and a
% plain script for GNU Octave (tests/matlab/run_suites.m runs it): the help
% example, the values of the edge cases, every row of refusals.txt, outputs that
% outlive the plug-in, and inputs left as they were. Only syntax that both hosts
% accept (tools/check-suite-syntax.py). The code before the first section runs
% before each test.
name = 'nol_binary_boundary_detection';
cube = zeros(7, 7, 7, 'uint8');
cube(3:5, 3:5, 3:5) = 1;
shell = cube;
shell(4, 4, 4) = 0;

%% The help example: the cube's shell, all of it but its centre
V = zeros(7, 7, 7, 'uint8');
V(3:5, 3:5, 3:5) = 1;
B = nol_binary_boundary_detection(V, 1);
assert(nnz(B) == 26);
assert(isequal(B, shell));
assert(isa(B, 'uint8') && isequal(size(B), [7 7 7]));
assert(isequal(V, cube));

%% Labels: the voxels marked, by volume and label
% Each row: the volume, the value of its 3x3x3 cube, the value elsewhere, the label,
% the voxels marked (the cube sits at 2:4 in a 5x5x5 volume, at 3:5 in a 7x7x7).
cases = {5, 1, 0, 1, 26; 5, 1, 0, 0, 0; 7, 1, 0, 1, 26; 7, 1, 0, 0, 54; ...
         5, 2, 0, 2, 26; 5, 2, 0, 0, 0; 5, 2, 0, 1, 0; 5, 2, 1, 2, 0; 7, 2, 0, 0, 0; ...
         5, 200, 0, 200, 26; 7, 1, 0, 1.9, 26; 7, 1, 0, -0.7, 54; 7, 1, 0, -1, 0; ...
         7, 1, 0, 256, 0; 7, 1, 0, 300, 0; 7, 1, 0, NaN, 0};
for k = 1:size(cases, 1)
  [n, inside, outside, label, marked] = cases{k, :};
  V = outside * ones(n, n, n, 'uint8');
  at = (n - 1) / 2 - 1 + (1:3);
  V(at, at, at) = inside;
  before = V + 0;   % a new array: before = V would share V's data
  B = nol_binary_boundary_detection(V, label);
  assert(nnz(B) == marked, 'case %d: %d voxels marked, expected %d', k, nnz(B), marked);
  assert(all(B(:) == 0 | B(:) == 1) && isa(B, 'uint8'), 'case %d: not a 0/1 uint8 mask', k);
  assert(isequal(V, before), 'case %d: the input changed', k);
end

%% Face neighbours count; voxels on the volume's faces are never marked
V = zeros(3, 3, 3, 'uint8');
V(2, 2, 2) = 1;
assert(isequal(find(nol_binary_boundary_detection(V, 1)), 14));
assert(nnz(nol_binary_boundary_detection(V, 0)) == 0);
assert(nnz(nol_binary_boundary_detection(ones(5, 5, 5, 'uint8'), 1)) == 0);
H = ones(3, 4, 5, 'uint8');
H(2, 2, 2) = 0;
assert(isequal(find(nol_binary_boundary_detection(H, 1))', [20 29]));
assert(isequal(find(nol_binary_boundary_detection(H, 0))', 17));
assert(isequal(nol_binary_boundary_detection(cube), nol_binary_boundary_detection(cube, 0)));

%% Small and empty volumes give zeros of their size
sizes = {[2 5 5], [5 1 5], [5 5 2], [0 4 4], [4 0 4]};
for k = 1:numel(sizes)
  B = nol_binary_boundary_detection(ones(sizes{k}, 'uint8'), 1);
  assert(isequal(size(B), sizes{k}) && nnz(B) == 0 && isa(B, 'uint8'), ...
         'size %s: not zeros of its size', mat2str(sizes{k}));
end

%% Every refused call of refusals.txt, each followed by a good call
check_refusal_table(name, @() assert_outputs(name, {cube, 1}, {shell}));

%% Outputs outlive clear mex and clear functions
check_outputs_outlive(name, {cube, 1}, 1);
