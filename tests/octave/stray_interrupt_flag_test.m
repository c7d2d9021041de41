## A flag of Octave's interrupt raised alone, without the other (interrupt_state_alone,
## a helper .oct from MEX_OCTAVE_HELPERS), as between the two steps of Octave's SIGINT
## handler: every plug-in's call long enough to ask it many times (its folder's
## tests/<plug-in>_long_calls.m) goes on as Octave's own functions do and gives the
## result it gives without the flag.
addpath (getenv ("MEX_OCTAVE_TEST_LIB")); load_plugins ();
addpath (getenv ("MEX_OCTAVE_HELPERS"));

calls = cell (0, 3);
for name = plugin_names ()
  addpath (fullfile (plugin_folder (name{1}), "tests"));
  long = feval ([name{1} "_long_calls"]);
  calls = [calls; repmat(name, rows (long), 1), long];
endfor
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
