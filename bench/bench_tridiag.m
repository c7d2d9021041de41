## sev_tridiagonal_Thomas against Octave's A \ F on the sparse tridiagonal
## matrix and, in C++, its routines against LAPACK's dgttrf + dgttrs.
function g = bench_tridiag (cfg)
  g = new_group ("sev_tridiagonal_Thomas", "n (unknowns)",
                 {"plug-in", "host floor", "A \\ F (sparse)", "Thomas routines (C++)", ...
                  "dgttrf + dgttrs (C++)", "plug-in (.mex)", "host floor (.mex)", "zeros"},
                 {"A\\F / plug-in", 3, 1; "LAPACK / Thomas", 5, 4; "floor .oct / .mex", 2, 7; ...
                  "floor .oct / zeros", 2, 8},
                 {["A diagonally dominant system (main diagonal 4 to 5, off-diagonals -0.5 to ", ...
                   "0.5), so neither side pivots. The plug-in factors once and solves each ", ...
                   "column of F in its own call; the host floor makes the same calls to a MEX ", ...
                   "function that only creates the outputs (columns of n elements). ", ...
                   "LAPACK works in place: its inputs are restored before each run, outside ", ...
                   "the timed span. The .mex flavour must give the same X as the .oct."], ...
                  ["Agreement: the largest |difference| relative to the largest |x|, of the ", ...
                   "plug-in's X against A \\ F, and of the C++ routines' X against LAPACK's."]});
  ## The plug-in's two calls in each flavour, and each floor's: the same calls to
  ## a function that only creates columns of n elements. All go through
  ## anonymous functions.
  plugin_calls = {@(a, b, c) sev_tridiagonal_Thomas (a, b, c), ...
                  @(l, d, u, f) sev_tridiagonal_Thomas (l, d, u, f)};
  plugin_mex = mex_plugin ("sev_tridiagonal_Thomas");
  mex_calls = {@(a, b, c) plugin_mex (a, b, c), @(l, d, u, f) plugin_mex (l, d, u, f)};
  floors = host_floors ();
  floor_calls = @(fn) {@(a, b, c) fn ("double", [numel(a) 1], a, b, c), ...
                       @(l, d, u, f) fn ("double", [numel(f) 1], l, d, u, f)};
  [oct_floor_calls, mex_floor_calls, zeros_calls] = ...
    deal (floor_calls (floors.oct), floor_calls (floors.mex), floor_calls (floors.zeros));
  file = scratch (cfg, "system.f64");
  for k = 1:2
    nrhs = [1 100](k);
    for n = cfg.orders{k}
      a = 4 + rand (n, 1); b = rand (n - 1, 1) - 0.5; c = rand (n - 1, 1) - 0.5;
      F = rand (n, nrhs);
      A = spdiags ([[c; 0], a, [0; b]], -1:1, n, n);
      write_raw (file, [a; b; c; F(:)]);
      [t, out] = median_times (cfg, {
        octave_call(@() solve (plugin_calls{:}, a, b, c, F), 1)
        octave_call(@() solve (oct_floor_calls{:}, a, b, c, F), 1)
        octave_call(@() A \ F, 1)
        program_call(cfg, {"thomas", "lapack"}, "lapack_tridiag", file, n, nrhs, 1)
        octave_call(@() solve (mex_calls{:}, a, b, c, F), 1)
        octave_call(@() solve (mex_floor_calls{:}, a, b, c, F), 1)
        octave_call(@() solve (zeros_calls{:}, a, b, c, F), 1)});
      clear A;

      [X, Y, r] = deal (out{1}{1}, out{3}{1}, out{4});
      relative = max (abs (X(:) - Y(:))) / max (abs (Y(:)));
      check = sprintf ("A\\F: %.2g; LAPACK: %.2g", relative, r.difference);
      size_text = sprintf ("10^%d", round (log10 (n)));
      ok = max (relative, r.difference) < 1e-12 && isequal (out{5}, out{1});
      if (! isequal (out{5}, out{1}))
        check = [check "; .mex DIFFERENT"];
      endif
      g = add_row (g, sprintf ("%d rhs", nrhs), size_text, n, t, check, ok);
    endfor
  endfor
  delete (file);
  g = add_target (g, "at every size", 2, true (size (g.rows)), ">=", 1);
  one = strcmp ({g.rows.label}, "1 rhs");
  largest = one & [g.rows.n] == max ([g.rows(one).n]);
  where = sprintf ("at %s, 1 rhs", g.rows(find (largest, 1)).size);
  g = add_target (g, where, 1, largest, ">=", 0.9);
  g = add_target (g, where, 3, largest, "<=", 0.6);
  g = add_target (g, where, 4, largest, "<=", 1.2);
endfunction

## Factors once and solves for every column of F.
function X = solve (factor, substitute, a, b, c, F)
  [l, d, u] = factor (a, b, c);
  X = zeros (size (F));
  for k = 1:columns (F)
    X(:, k) = substitute (l, d, u, F(:, k));
  endfor
endfunction
