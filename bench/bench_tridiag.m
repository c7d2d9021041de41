## sev_tridiagonal_Thomas against Octave's A \ f on the sparse tridiagonal
## matrix and, in C++, its routines against LAPACK's dgttrf + dgttrs.
function g = bench_tridiag (cfg)
  g = new_group ("sev_tridiagonal_Thomas", "n (unknowns)",
                 {"plug-in", "host floor", "A \\ f, k calls", "A \\ F, one call", ...
                  "Thomas routines (C++)", "dgttrf + dgttrs (C++)"},
                 {"A\\f / plug-in", 3, 1; "A\\F / plug-in", 4, 1; "LAPACK / Thomas", 6, 5},
                 {["A diagonally dominant system (main diagonal 4 to 5, off-diagonals -0.5 to ", ...
                   "0.5), so neither side pivots, and k right-hand sides (the columns of F) ", ...
                   "that arrive one at a time: the plug-in factors once and makes k solve ", ...
                   "calls; A \\ f is k calls, one column each; A \\ F, one call with every ", ...
                   "column, is beside them for when the columns are all known at once. The ", ...
                   "host floor makes the plug-in's calls to a MEX function that only creates ", ...
                   "the outputs (columns of n elements)."], ...
                  ["Every Octave column is a plain loop of bare calls, as a user writes it ", ...
                   "(no wrappers, each column stored into a preallocated X), repeated so that ", ...
                   "a timed span lasts about 20 ms or more; its time is that of one pass: ", ...
                   "for the plug-in one factorisation and k solves, for A \\ f k calls. ", ...
                   "LAPACK works in place: its inputs are restored before each run, outside ", ...
                   "the timed span."], ...
                  ["Agreement: the largest |difference| relative to the largest |x|, of the ", ...
                   "plug-in's X against A \\ F, and of the C++ routines' X against LAPACK's."]});
  file = scratch (cfg, "system.f64");
  for k = 1:2
    nrhs = [1 100](k);
    for n = cfg.orders{k}
      a = 4 + rand (n, 1); b = rand (n - 1, 1) - 0.5; c = rand (n - 1, 1) - 0.5;
      F = rand (n, nrhs);
      A = spdiags ([[c; 0], a, [0; b]], -1:1, n, n);
      write_raw (file, [a; b; c; F(:)]);
      reps = max (1, round (2e6 / (n * (nrhs + 1))));
      [t, out] = median_times (cfg, {
        @() thomas_loop(a, b, c, F, reps)
        @() floor_loop(a, b, c, F, reps)
        @() backslash_loop(A, F, reps)
        @() backslash_once(A, F, reps)
        program_call(cfg, {"thomas", "lapack"}, "lapack_tridiag", file, n, nrhs, 1)});
      clear A;

      [X, Z, r] = deal (out{1}, out{4}, out{5});
      relative = max (abs (X(:) - Z(:))) / max (abs (Z(:)));
      check = sprintf ("A\\F: %.2g; LAPACK: %.2g", relative, r.difference);
      size_text = sprintf ("10^%d", round (log10 (n)));
      ok = max (relative, r.difference) < 1e-12;
      g = add_row (g, sprintf ("%d rhs", nrhs), size_text, n, t, check, ok);
    endfor
  endfor
  delete (file);
  g.notes{end+1} = per_call_note (g, cfg.orders{2}(1));
  g = add_target (g, "at every size", 3, true (size (g.rows)), ">=", 1);
endfunction

## Per right-hand side in the loop of 100 at the smallest order: what one solve
## call costs a user against one A \ f call.
function note = per_call_note (g, n)
  row = g.rows(strcmp ({g.rows.label}, "100 rhs") & [g.rows.n] == n);
  note = sprintf (["Per right-hand side, in the loop of 100 at n = %d: %.1f us for the ", ...
                   "plug-in (its factorisation shared by the 100), %.1f us for an A \\ f ", ...
                   "call, %.1f us for the host floor."], n, 1e6 * row.t([1 3 2]) / 100);
endfunction

## Each Octave side as a user writes it: bare calls in a plain loop, every side
## the same loop, repeated reps times; the seconds of one pass, and X.
function [s, X] = thomas_loop (a, b, c, F, reps)
  X = zeros (size (F));
  tic;
  for r = 1:reps
    [l, d, u] = sev_tridiagonal_Thomas (a, b, c);
    for k = 1:columns (F)
      X(:, k) = sev_tridiagonal_Thomas (l, d, u, F(:, k));
    endfor
  endfor
  s = toc / reps;
endfunction

## The same calls to the MEX function that only creates the outputs.
function [s, X] = floor_loop (a, b, c, F, reps)
  X = zeros (size (F));
  n = [numel(a) 1];
  tic;
  for r = 1:reps
    [l, d, u] = mex_floor ("double", n, a, b, c);
    for k = 1:columns (F)
      X(:, k) = mex_floor ("double", n, l, d, u, F(:, k));
    endfor
  endfor
  s = toc / reps;
endfunction

function [s, X] = backslash_loop (A, F, reps)
  X = zeros (size (F));
  tic;
  for r = 1:reps
    for k = 1:columns (F)
      X(:, k) = A \ F(:, k);
    endfor
  endfor
  s = toc / reps;
endfunction

function [s, X] = backslash_once (A, F, reps)
  tic;
  for r = 1:reps
    X = A \ F;
  endfor
  s = toc / reps;
endfunction
