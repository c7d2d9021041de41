## The plug-ins in worker processes, as a user runs many inputs at once: each
## plug-in's small calls (<folder>/tests/<plug-in>_outputs.m, those of the lifetime
## test), several times over through parcellfun (Octave's parallel package), give
## what a plain loop gives. The plug-ins keep no state between calls, so each
## worker process loads its own copy and nothing is shared.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();
if (isempty (pkg ("list", "parallel")))
  printf ("Octave's parallel package (Debian octave-parallel) is not installed: skipped\n");
  exit (77);
endif
pkg load parallel
names = plugin_names ();
for name = names
  addpath (fullfile (plugin_folder (name{1}), "tests"));
endfor
## Anonymous functions, as the README's recipe has: given a handle straight to a
## compiled function, Octave 7.3 crashes at exit after parcellfun (with any .oct).
outputs = @(name) feval ([name "_outputs"]);
calls = repmat (names, 1, 4);         # more calls than workers
looped = cellfun (outputs, calls, "UniformOutput", false);
in_workers = parcellfun (2, outputs, calls, "UniformOutput", false, "VerboseLevel", 0);
assert (in_workers, looped);
printf ("%d calls of %d plug-ins in 2 worker processes: the same results as a loop\n",
        numel (calls), numel (names));
