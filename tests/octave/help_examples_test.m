## Every example of every help text, as it stands, in the build's Octave plug-ins;
## `help NAME` shows the help file's text whichever flavour NAME resolves to.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();
folder = getenv ("MEX_OCTAVE_DIR");
helps = dir (fullfile (folder, "*.m"));
assert (numel (helps), numel (dir (fullfile (folder, ["*" getenv("MEX_OCTAVE_EXT")]))));
for k = 1:numel (helps)
  [~, name] = fileparts (helps(k).name);
  assert (get_help_text (name), get_help_text (fullfile (folder, helps(k).name)));
  checked = run_help_examples (name);
  printf ("%s: the help examples run, %d stated results hold\n", name, checked);
endfor
