## Every example of every help text, as it stands, in the build's Octave plug-ins.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();
helps = dir (fullfile (getenv ("MEX_OCTAVE_DIR"), "*.m"));
assert (numel (helps), numel (dir (fullfile (getenv ("MEX_OCTAVE_DIR"), "*.mex"))));
for k = 1:numel (helps)
  [~, name] = fileparts (helps(k).name);
  run_help_examples (name);
  printf ("%s: the help examples run\n", name);
endfor
