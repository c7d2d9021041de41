## sev_tridiagonal_Thomas in GNU Octave, measured against what the host itself costs.
##   MEX_OCTAVE_DIR=<build>/octave octave-cli --norc --no-history tridiag/bench/octave_bench.m
## 1. The decomposition at n = 10^7 against a MEX file that only creates the same
##    three outputs (the host's floor), built here with mkoctfile in a temporary folder.
## 2. At n = 10^5, one factorisation and 100 solves through the plug-in against
##    100 solves A \ f on the same sparse tridiagonal matrix.
## Times are the least of several runs; rows per second count matrix rows.
dir = getenv ("MEX_OCTAVE_DIR");
if (isempty (dir) || ! exist (dir, "dir"))
  error ("octave_bench:dir", "MEX_OCTAVE_DIR does not name the folder of the Octave plug-ins");
endif
addpath (dir);

## Least time of `runs` calls of fn.
function t = least_time (fn, runs)
  t = Inf;
  for r = 1:runs
    start = tic ();
    fn ();
    t = min (t, toc (start));
  endfor
endfunction

## The floor: three double columns of the decomposition's sizes, nothing else.
floor_dir = tempname ();
mkdir (floor_dir);
source = fullfile (floor_dir, "three_outputs.c");
fid = fopen (source, "w");
fputs (fid, [
  "#include \"mex.h\"\n" ...
  "void mexFunction (int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {\n" ...
  "  size_t n = mxGetN (prhs[0]) * mxGetM (prhs[0]);\n" ...
  "  size_t off = n ? n - 1 : 0;\n" ...
  "  plhs[0] = mxCreateDoubleMatrix (off, 1, mxREAL); mxGetPr (plhs[0]);\n" ...
  "  if (nlhs > 1) { plhs[1] = mxCreateDoubleMatrix (n, 1, mxREAL); mxGetPr (plhs[1]); }\n" ...
  "  if (nlhs > 2) { plhs[2] = mxCreateDoubleMatrix (off, 1, mxREAL); mxGetPr (plhs[2]); }\n" ...
  "}\n"]);
fclose (fid);
[~, status] = mkoctfile ("--mex", "-o", fullfile (floor_dir, "three_outputs.mex"), source);
if (status != 0)
  error ("octave_bench:mkoctfile", "cannot build the floor MEX file");
endif
addpath (floor_dir);
unwind_protect
  ## 1. Decomposition against the host's floor.
  n = 1e7;
  rand ("seed", 1);
  b = 2 * rand (n - 1, 1) - 1; c = 2 * rand (n - 1, 1) - 1; a = 2 + rand (n, 1);
  t_floor = least_time (@() nthargout (1:3, @three_outputs, a, b, c), 7);
  t_decomp = least_time (@() nthargout (1:3, @sev_tridiagonal_Thomas, a, b, c), 7);
  printf ("decomposition, n = %g: %.1f ms (%.1f M rows/s); floor (three outputs): %.1f ms;\n",
          n, 1e3 * t_decomp, n / t_decomp / 1e6, 1e3 * t_floor);
  printf ("  ratio %.2f (target at most 1.5)\n", t_decomp / t_floor);
  clear a b c;

  ## 2. One factorisation and 100 solves against 100 sparse A \ f.
  n = 1e5;
  solves = 100;
  b = 2 * rand (n - 1, 1) - 1; c = 2 * rand (n - 1, 1) - 1;
  a = abs ([0; c]) + abs ([b; 0]) + 0.5;
  A = spdiags ([[c; 0], a, [0; b]], -1:1, n, n);
  F = rand (n, solves);
  function thomas_solves (a, b, c, F)
    [l, d, u] = sev_tridiagonal_Thomas (a, b, c);
    for k = 1:columns (F)
      x = sev_tridiagonal_Thomas (l, d, u, F(:, k));
    endfor
  endfunction
  function backslash_solves (A, F)
    for k = 1:columns (F)
      x = A \ F(:, k);
    endfor
  endfunction
  t_thomas = least_time (@() thomas_solves (a, b, c, F), 5);
  t_backslash = least_time (@() backslash_solves (A, F), 5);
  printf ("n = %g, %d right-hand sides: plug-in %.1f ms (%.1f M rows/s), A \\ f %.1f ms (%.1f M rows/s);\n",
          n, solves, 1e3 * t_thomas, n * solves / t_thomas / 1e6,
          1e3 * t_backslash, n * solves / t_backslash / 1e6);
  printf ("  speed-up %.2f (target at least 5)\n", t_backslash / t_thomas);
  [l, d, u] = sev_tridiagonal_Thomas (a, b, c);
  x = sev_tridiagonal_Thomas (l, d, u, F(:, 1));
  printf ("  max |x - A \\ f| / max |x| = %.2g\n", max (abs (x - A \ F(:, 1))) / max (abs (x)));
unwind_protect_cleanup
  rmpath (floor_dir);
  confirm_recursive_rmdir (false, "local");
  rmdir (floor_dir, "s");
end_unwind_protect
