% exact_distance_transform_3d, one test a section for MATLAB's runtests and a plain
% script for GNU Octave (tests/matlab/run_suites.m runs it): the help examples, the
% values of the edge cases, every class of BW, every row of refusals.txt, outputs
% that outlive the plug-in, and inputs left as they were.
% Only syntax that both hosts accept (tools/check-suite-syntax.py). The code
% before the first section runs before each test.
name = 'exact_distance_transform_3d';
centre = false(5, 5, 5);
centre(3, 3, 3) = true;
[i, j, k] = ndgrid(1:5);
% Exact distances from the centre: integer squares, each root correctly rounded.
fromCentre = sqrt((i - 3) .^ 2 + (j - 3) .^ 2 + (k - 3) .^ 2);

%% The help examples
BW = false(5, 5, 5);
BW(3, 3, 3) = true;
[D, IDX] = exact_distance_transform_3d(BW);
assert(abs(D(1, 1, 1) - 3.4641) <= 5e-5 && IDX(1, 1, 1) == 63);
D = exact_distance_transform_3d(BW, [0.5 0.5 2.5]);
assert(D(3, 3, 5) == 5 && D(1, 3, 3) == 1);
D = exact_distance_transform_3d([1 0 0 0 1 0]);
assert(isequal(D, [0 1 2 1 0 1]));
[D, IDX] = exact_distance_transform_3d([0 0 1; 0 0 0; 1 0 0]);
assert(IDX(2, 2) == 3 && abs(D(2, 2) - 1.4142) <= 5e-5);
assert(isequal(BW, centre));

%% One feature at the centre: every distance exact, every index the feature
[D, IDX] = exact_distance_transform_3d(centre);
assert(isa(D, 'double') && isequal(D, fromCentre));
assert(isa(IDX, 'uint32') && isequal(IDX, repmat(uint32(63), 5, 5, 5)));
D = exact_distance_transform_3d(centre, 1);
assert(isequal(D, fromCentre));
D = exact_distance_transform_3d(centre, 2);
assert(isequal(D, 2 * fromCentre));

%% With spacing, D is in its units: the least sum over the features, in that order
BW = zeros(4, 6, 3);
BW(2, 5, 1) = 7;  % element 18
BW(4, 1, 3) = NaN;  % element 52
kept = BW;
s = [0.5 0.3 2.5];
[i, j, k] = ndgrid(1:4, 1:6, 1:3);
a = (i - 2) * s(1);
b = (j - 5) * s(2);
c = (k - 1) * s(3);
first = (a .* a + b .* b) + c .* c;
a = (i - 4) * s(1);
b = (j - 1) * s(2);
c = (k - 3) * s(3);
second = (a .* a + b .* b) + c .* c;
[D, IDX] = exact_distance_transform_3d(BW, s);
assert(isequal(D, sqrt(min(first, second))));
assert(isequal(IDX(first < second), repmat(uint32(18), nnz(first < second), 1)));
assert(isequal(IDX(second < first), repmat(uint32(52), nnz(second < first), 1)));
assert(isequal(exact_distance_transform_3d(BW, s'), D));
assert(isequal(exact_distance_transform_3d(BW, reshape(s, 1, 1, 3)), D));
assert(isequal(exact_distance_transform_3d(BW, 0.3), exact_distance_transform_3d(BW, [0.3 0.3 0.3])));
assert(isequaln(BW, kept));

%% Ties go to the feature of smallest linear index
BW = false(3, 3, 3);
BW([23 17 15 13 11 5]) = true;  % the six face neighbours of the centre, 14
[D, IDX] = exact_distance_transform_3d(BW);
assert(D(14) == 1 && IDX(14) == 5);
[D, IDX] = exact_distance_transform_3d(BW, [2 2 2]);
assert(D(14) == 2 && IDX(14) == 5);

%% Edge cases and their values
% No feature: Inf, and index 0.
[D, IDX] = exact_distance_transform_3d(zeros(3, 2, 'int16'));
assert(isequal(D, Inf(3, 2)) && isequal(IDX, zeros(3, 2, 'uint32')));
% Every element a feature: zeros, and each its own index.
[D, IDX] = exact_distance_transform_3d(true(2, 3, 4));
assert(isequal(D, zeros(2, 3, 4)) && isequal(IDX, reshape(uint32(1:24), 2, 3, 4)));
% NaN is a feature, -0 is none, the smallest subnormal is one.
[D, IDX] = exact_distance_transform_3d([0 -0 NaN 0 4.9e-324]);
assert(isequal(D, [2 1 0 1 0]) && isequal(IDX, uint32([3 3 3 3 5])));
% A column, one element, and empty volumes of their shape.
assert(isequal(exact_distance_transform_3d([0; 0; 1; 0]), [2; 1; 0; 1]));
[D, IDX] = exact_distance_transform_3d(0);
assert(D == Inf && IDX == 0);
[D, IDX] = exact_distance_transform_3d(7);
assert(D == 0 && IDX == 1);
[D, IDX] = exact_distance_transform_3d(zeros(0, 4, 4, 'uint8'));
assert(isa(D, 'double') && isequal(size(D), [0 4 4]));
assert(isa(IDX, 'uint32') && isequal(size(IDX), [0 4 4]));
% A dimension of 1 between others: the transform of the slab alone.
BW = false(6, 1, 5);
BW(2, 1, 4) = true;
[i, j, k] = ndgrid(1:6, 1, 1:5);
assert(isequal(exact_distance_transform_3d(BW), sqrt((i - 2) .^ 2 + (k - 4) .^ 2)));
% Squares past the largest double: Inf, and no feature named.
[D, IDX] = exact_distance_transform_3d([1 0 0], [1e200 1e200 1e200]);
assert(isequal(D, [0 Inf Inf]) && isequal(IDX, uint32([1 0 0])));
% Mirrored and permuted volumes give mirrored and permuted maps.
BW = false(7, 6, 5);
BW([3 40 77 101 190]) = true;
D = exact_distance_transform_3d(BW);
assert(isequal(exact_distance_transform_3d(flip(BW, 3)), flip(D, 3)));
assert(isequal(exact_distance_transform_3d(permute(BW, [3 1 2])), permute(D, [3 1 2])));
D = exact_distance_transform_3d(BW, [0.3 1.9 0.7]);
assert(isequal(exact_distance_transform_3d(permute(BW, [2 1 3]), [1.9 0.3 0.7]), ...
               permute(D, [2 1 3])));

%% Every class of BW: its nonzero elements are the features
BW = false(4, 3, 2);
BW(2, 3, 1) = true;
BW(4, 1, 2) = true;
[want, wantIdx] = exact_distance_transform_3d(BW);
values = {NaN, single(NaN), intmin('int8'), intmax('uint8'), intmin('int16'), ...
          intmax('uint16'), intmin('int32'), intmax('uint32'), intmin('int64'), ...
          intmax('uint64'), single(1e-45), 1e-310};
for v = 1:numel(values)
  V = repmat(values{v}, 4, 3, 2);
  V(~BW) = 0;
  kept = V;
  [D, IDX] = exact_distance_transform_3d(V);
  assert(isequal(D, want) && isa(IDX, 'uint32') && isequal(IDX, wantIdx), ...
         'class %s: another result', class(V));
  assert(isequaln(V, kept), 'class %s: the input changed', class(V));
end

%% Every refused call of refusals.txt, each followed by a good call
[goodD, goodIdx] = exact_distance_transform_3d(centre);
check_refusal_table(name, @() assert_outputs(name, {centre}, {goodD, goodIdx}));

%% Outputs outlive clear mex and clear functions
check_outputs_outlive(name, {centre}, 2);
check_outputs_outlive(name, {centre, [0.5 0.5 2.5]}, 2);
