## sev_tridiagonal_Thomas against Octave's A \ f on the sparse tridiagonal
## matrix and, in C++, its routines against LAPACK's dgttrf + dgttrs.
function g = bench_tridiag (cfg)
  g = new_group ("sev_tridiagonal_Thomas", "n (unknowns)",
                 {"plug-in", "host floor", "A \\ f, k calls", "A \\ F, one call", ...
                  "Thomas routines (C++)", "dgttrf + dgttrs (C++)", "plug-in (.mex)", ...
                  "host floor (.mex)", "zeros"},
                 {"A\\f / plug-in", 3, 1; "A\\F / plug-in", 4, 1; "LAPACK / Thomas", 6, 5; ...
                  "floor .oct / .mex", 2, 8; "floor .oct / zeros", 2, 9},
                 {["A diagonally dominant system (main diagonal 4 to 5, off-diagonals -0.5 to ", ...
                   "0.5), so neither side pivots, and k right-hand sides (the columns of F) ", ...
                   "that arrive one at a time: the plug-in factors once and makes k solve ", ...
                   "calls; A \\ f is k calls, one column each; A \\ F, one call with every ", ...
                   "column, is beside them for when the columns are all known at once. The ", ...
                   "host floors make the plug-in's calls to a function of that flavour that ", ...
                   "only creates the outputs (columns of n elements); zeros makes the same ", ...
                   "columns with zeros (). The .mex flavour must give the same X as the .oct."], ...
                  ["Every Octave column is a plain loop of bare calls, as a user writes it ", ...
                   "(no wrappers, each column stored into a preallocated X), repeated so that ", ...
                   "a timed span lasts about 20 ms or more; its time is that of one pass: ", ...
                   "for the plug-in one factorisation and k solves, for A \\ f k calls. ", ...
                   "Each column's runs come one after another, after one untimed run, so that ", ...
                   "each finds the memory as its own earlier runs left it, as in a user's ", ...
                   "loop. When the runs took turns with the other columns' instead, one ", ...
                   "10^7 factorisation took from 0.10 to 0.64 s here from one run to the ", ...
                   "next, with every block on huge pages and no compaction stall counted. ", ...
                   "LAPACK works in place: its inputs are restored before each run, outside ", ...
                   "the timed span."], ...
                  ["Agreement: the largest |difference| relative to the largest |x|, of the ", ...
                   "plug-in's X against A \\ F, and of the C++ routines' X against LAPACK's."], ...
                  ["Peak resident, with one right-hand side: how far Octave's resident memory ", ...
                   "rose during one solve call, x included, in each flavour. The solution ", ...
                   "takes no memory but x; the MEX interface copies x once more on return."]});
  file = scratch (cfg, "system.f64");
  ## The orders n with one, then with 100 right-hand sides.
  orders = bench_sizes (cfg, {[1e3 1e4], 1e3}, {10 .^ (2:7), 10 .^ (2:6)});
  for k = 1:2
    nrhs = [1 100](k);
    for n = orders{k}
      a = 4 + rand (n, 1); b = rand (n - 1, 1) - 0.5; c = rand (n - 1, 1) - 0.5;
      F = rand (n, nrhs);
      A = spdiags ([[c; 0], a, [0; b]], -1:1, n, n);
      write_raw (file, [a; b; c; F(:)]);
      reps = max (1, round (2e6 / (n * (nrhs + 1))));
      ## Only the plug-in's X (both flavours), A \ F's and the C++ results are
      ## checked: at 10^6 with 100 columns each X takes 800 MB.
      [t, out] = loop_times (cfg, {
        @() thomas_loop(a, b, c, F, reps)
        @() oct_floor_loop(a, b, c, F, reps)
        @() backslash_loop(A, F, reps)
        @() backslash_once(A, F, reps)
        program_call(cfg, {"thomas", "lapack"}, "lapack_tridiag", file, n, nrhs, 1)
        @() thomas_mex_loop(a, b, c, F, reps)
        @() mex_floor_loop(a, b, c, F, reps)
        @() zeros_loop(a, b, c, F, reps)}, logical ([1 0 0 1 1 1 0 0]));
      clear A;

      [X, Z, r] = deal (out{1}, out{4}, out{5});
      relative = max (abs (X(:) - Z(:))) / max (abs (Z(:)));
      check = sprintf ("A\\F: %.2g; LAPACK: %.2g", relative, r.difference);
      size_text = sprintf ("10^%d", round (log10 (n)));
      flavours = isequal (out{6}, X);
      if (! flavours)
        check = [check "; .mex DIFFERENT"];
      endif
      ok = max (relative, r.difference) < 1e-12 && flavours;
      memory = "";
      if (nrhs == 1)
        memory = solve_peaks (a, b, c, F);
      endif
      g = add_row (g, sprintf ("%d rhs", nrhs), size_text, n, t, check, ok, memory);
    endfor
  endfor
  delete (file);
  g.notes{end+1} = per_call_note (g, orders{2}(1));
  g = add_target (g, "at every size", 3, true (size (g.rows)), ">=", 1);
  one = strcmp ({g.rows.label}, "1 rhs");
  largest = one & [g.rows.n] == max ([g.rows(one).n]);
  where = sprintf ("at %s, 1 rhs", g.rows(find (largest, 1)).size);
  g = add_target (g, where, 1, largest, ">=", 1.4);
  g = add_target (g, where, 4, largest, "<=", 0.6);
  g = add_target (g, where, 5, largest, "<=", 1.2);
endfunction

## The peak resident memory of one solve call in each flavour, in MiB.
function text = solve_peaks (a, b, c, f)
  [l, d, u] = sev_tridiagonal_Thomas (a, b, c);
  text = sprintf (".oct %.1f, .mex %.1f", peak_mb (@() sev_tridiagonal_Thomas (l, d, u, f)),
                  peak_mb (@() sev_tridiagonal_Thomas_mex (l, d, u, f)));
endfunction

## Per right-hand side in the loop of 100 at the smallest order: what one solve
## call costs a user against one A \ f call.
function note = per_call_note (g, n)
  row = g.rows(strcmp ({g.rows.label}, "100 rhs") & [g.rows.n] == n);
  note = sprintf (["Per right-hand side, in the loop of 100 at n = %d: %.1f us for the ", ...
                   "plug-in (its factorisation shared by the 100; %.1f us in the .mex ", ...
                   "flavour), %.1f us for an A \\ f call, %.1f us for the host floor ", ...
                   "(%.1f us .mex)."], n, 1e6 * row.t([1 7 3 2 8]) / 100);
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

## The same calls in the .mex flavour (a renamed copy on the path).
function [s, X] = thomas_mex_loop (a, b, c, F, reps)
  X = zeros (size (F));
  tic;
  for r = 1:reps
    [l, d, u] = sev_tridiagonal_Thomas_mex (a, b, c);
    for k = 1:columns (F)
      X(:, k) = sev_tridiagonal_Thomas_mex (l, d, u, F(:, k));
    endfor
  endfor
  s = toc / reps;
endfunction

## The host floors: the same calls to a function of each flavour that only
## creates the outputs, and zeros () of the same outputs. Each is its own loop
## of bare calls, as the plug-in's are, so that no side pays for a handle.
function [s, X] = oct_floor_loop (a, b, c, F, reps)
  X = zeros (size (F));
  n = [numel(a) 1];
  double_class = zeros (0);
  tic;
  for r = 1:reps
    [l, d, u] = oct_floor (double_class, n, a, b, c);
    for k = 1:columns (F)
      X(:, k) = oct_floor (double_class, n, l, d, u, F(:, k));
    endfor
  endfor
  s = toc / reps;
endfunction

function [s, X] = mex_floor_loop (a, b, c, F, reps)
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

function [s, X] = zeros_loop (a, ~, ~, F, reps)
  X = zeros (size (F));
  n = [numel(a) 1];
  tic;
  for r = 1:reps
    l = zeros (n); d = zeros (n); u = zeros (n);
    for k = 1:columns (F)
      X(:, k) = zeros (n);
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
