## A flag of Octave's interrupt raised alone, without the other (interrupt_state_alone,
## a helper .oct from MEX_OCTAVE_HELPERS), as between the two steps of Octave's SIGINT
## handler: every plug-in's call long enough to ask it many times goes on as Octave's
## own functions do and gives the result it gives without the flag.
addpath (getenv ("MEX_OCTAVE_TEST_LIB")); load_plugins ();
addpath (getenv ("MEX_OCTAVE_HELPERS"));

V = zeros (128, 128, 128, "uint8");
V(20:100, 30:90, 10:120) = 1;
BW = zeros (40, 40, 40, "uint8");
BW(5, 7, 9) = 1;
BW(30, 20, 25) = 1;
n = 2 ^ 18;
a = 4 + mod (1:n, 7)';
b = ones (n - 1, 1);
I = 1 + magic (300) / 1e4;
calls = {"nol_binary_boundary_detection", {V, 1}, 1;
         "sev_distance_transform_3d_dll", {BW}, 1;
         "seeded_path_map", {I, 150, 150}, 2;
         "sev_tridiagonal_Thomas", {a, b, b}, 3;
         "sev_tridiagonal_Thomas", {b, a, b, a}, 1};
failed = {};
for k = 1:rows (calls)
  [name, args, nout] = calls{k, :};
  [err, expected] = call_plugin (name, args, nout);
  assert (isempty (err), "%s failed without the flag", name);
  interrupt_state_alone (1);
  unwind_protect
    [err, out] = call_plugin (name, args, nout);
  unwind_protect_cleanup
    interrupt_state_alone (0);
  end_unwind_protect
  if (! isempty (err))
    failed{end + 1} = sprintf ("%s (%d inputs) failed: %s (%s)", name, numel (args),
                               err.message, err.identifier);
  elseif (! isequal (out, expected))
    failed{end + 1} = sprintf ("%s (%d inputs) gave another result", name, numel (args));
  else
    printf ("ok %s (%d inputs): the flag alone changed nothing\n", name, numel (args));
  endif
endfor
if (! isempty (failed))
  error ("with the interrupt flag alone:\n  %s", strjoin (failed, "\n  "));
endif
