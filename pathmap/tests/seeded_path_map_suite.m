% seeded_path_map, one test a section for MATLAB's runtests and a plain script
% for GNU Octave (tests/matlab/run_suites.m runs it): the help examples, the
% values of the edge cases, every row of refusals.txt, outputs that outlive the
% plug-in, and inputs left as they were. Only syntax that both hosts accept
% (tools/check-suite-syntax.py). The code before the first section runs before
% each test.
name = 'seeded_path_map';
centre_dx = int8([1 0 -1; 1 0 -1; 1 0 -1]);
centre_dy = int8([1 1 1; 0 0 0; -1 -1 -1]);

%% The help examples: the steps around a central seed, and a path followed back
I = ones(3);
[dx, dy] = seeded_path_map(I, 2, 2);
assert(isequal(dx, centre_dx) && isequal(dy, centre_dy));
assert(isa(dx, 'int8') && isa(dy, 'int8'));
assert(isequal(I, ones(3)));
I = 1 + rand(30, 50);
x0 = 12;
y0 = 7;
[dx, dy] = seeded_path_map(I, x0, y0);
x = 40;
y = 25;
path = [x, y];
while dx(y, x) ~= 0 || dy(y, x) ~= 0
  [x, y] = deal(x + double(dx(y, x)), y + double(dy(y, x)));
  path(end + 1, :) = [x, y];
end
assert(isequal(path(end, :), [x0, y0]));

%% The steps of small images, by seed and radius
% Each row: the image, x, y, r (empty: none), the dx and dy expected.
cases = {ones(3), 1, 1, [], int8([0 -1 -1; 0 -1 -1; 0 -1 -1]), int8([0 0 0; -1 -1 -1; -1 -1 -1]); ...
         ones(1, 5), 1, 1, 1, int8([0 -1 -1 -1 0]), zeros(1, 5, 'int8'); ...
         ones(1, 5), 1, 1, -1, int8([0 -1 -1 -1 0]), zeros(1, 5, 'int8'); ...
         ones(3), 2, 2, 0, zeros(3, 'int8'), zeros(3, 'int8'); ...
         ones(3), 2.9, 2.5, [], centre_dx, centre_dy; ...
         5, 1, 1, [], int8(0), int8(0); ...
         zeros(0, 3), 7, 7, [], zeros(0, 3, 'int8'), zeros(0, 3, 'int8')};
for k = 1:size(cases, 1)
  [I, x, y, r, want_dx, want_dy] = cases{k, :};
  if isempty(r)
    [dx, dy] = seeded_path_map(I, x, y);
  else
    [dx, dy] = seeded_path_map(I, x, y, r);
  end
  assert(isequal(dx, want_dx) && isequal(dy, want_dy) && isa(dx, 'int8') && isa(dy, 'int8'), ...
         'case %d: dx %s, dy %s', k, mat2str(dx), mat2str(dy));
end

%% The seed's truncated position: x = 2.9 and y = 1.5 are x = 2 and y = 1
I = magic(4);
[dx, dy] = seeded_path_map(I, 2.9, 1.5);
[dx2, dy2] = seeded_path_map(I, 2, 1);
assert(isequal(dx, dx2) && isequal(dy, dy2) && dx(1, 2) == 0 && dy(1, 2) == 0);
assert(isequal(I, magic(4)));

%% Every refused call of refusals.txt, each followed by a good call
check_refusal_table(name, @() assert_outputs(name, {ones(3), 2, 2}, {centre_dx, centre_dy}));

%% Outputs outlive clear mex and clear functions
check_outputs_outlive(name, {magic(5), 3, 2}, 2);
