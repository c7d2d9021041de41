## Each plug-in's own self-tests (the %! blocks of its help file), as
## `test NAME` finds and runs them for the flavour on the path.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();
helps = dir (fullfile (getenv ("MEX_OCTAVE_DIR"), "*.m"));
assert (! isempty (helps));
for k = 1:numel (helps)
  [~, name] = fileparts (helps(k).name);
  [passed, total] = test (name, "quiet", stdout);
  assert (total >= 3, "%s has %d self-tests", name, total);
  assert (passed == total, "%s passed %d of its %d self-tests", name, passed, total);
  printf ("%s: %d self-tests passed\n", name, passed);
endfor
