% sev_tridiagonal_Thomas, one test a section for MATLAB's runtests and a plain
% script for GNU Octave (tests/matlab/run_suites.m runs it): the help example,
% the values of the edge cases, every row of refusals.txt, outputs that outlive
% the plug-in, and inputs left as they were. Only syntax that both hosts accept
% (tools/check-suite-syntax.py). The code before the first section runs before
% each test.
name = 'sev_tridiagonal_Thomas';
a = [2 5 11];
b = [1 2];
c = [4 6];

%% The help example: the factors of [2 1 0; 4 5 2; 0 6 11] and a solution
[l, d, u] = sev_tridiagonal_Thomas(a, b, c);
assert(isequal(l, [2; 2]) && isequal(d, [2; 3; 7]) && isequal(u, [1; 2]));
x = sev_tridiagonal_Thomas(l, d, u, [4 20 45]);
assert(isequal(x, [1; 2; 3]));
assert(isequal(a, [2 5 11]) && isequal(b, [1 2]) && isequal(c, [4 6]) && isequal(l, [2; 2]));

%% Rows or columns, longer diagonals than needed, a matrix read as a vector
assert_outputs(name, {a', b', c'}, {[2; 2], [2; 3; 7], [1; 2]});
assert_outputs(name, {a, [b 99], [c -99]}, {[2; 2], [2; 3; 7], [1; 2]});
assert_outputs(name, {[2; 2], [2 3 7 99], [1 2 99], [4; 20; 45]}, {[1; 2; 3]});
A = [2 5; 4 6];
[l, d, u] = sev_tridiagonal_Thomas(A, [1 1 1], [1 1 1]);
assert(numel(d) == 4 && d(1) == 2 && d(2) == 4 - 1 / 2 && isequal(u, [1; 1; 1]));

%% One unknown, and no unknowns: empty factors, x = f / d
assert_outputs(name, {5, [], []}, {zeros(0, 1), 5, zeros(0, 1)});
assert_outputs(name, {[], 4, [], 8}, {2});
assert_outputs(name, {[], [], []}, {zeros(0, 1), zeros(0, 1), zeros(0, 1)});
assert_outputs(name, {[], [], [], []}, {zeros(0, 1)});

%% A zero pivot gives infinities and NaNs by IEEE 754 rules
[l, d, u] = sev_tridiagonal_Thomas([0 1], 1, 1);
assert(isequal(l, Inf) && isequal(d, [0; -Inf]) && isequal(u, 1));
x = sev_tridiagonal_Thomas(l, d, u, [1 1]);
assert(isequal(size(x), [2 1]) && all(isnan(x)));

%% Without an output asked for, any other number of inputs is no error
sev_tridiagonal_Thomas();
sev_tridiagonal_Thomas(1);
sev_tridiagonal_Thomas(1, 2);
sev_tridiagonal_Thomas(1, 2, 3, 4, 5);

%% Every refused call of refusals.txt, each followed by a good call
check_refusal_table(name, @() assert_outputs(name, {a, b, c}, {[2; 2], [2; 3; 7], [1; 2]}));

%% Outputs outlive clear mex and clear functions
check_outputs_outlive(name, {a, b, c}, 3);
