## The plug-ins in worker processes, as a user runs many volumes at once: a cell
## array of volumes through parcellfun (Octave's parallel package) gives what a
## plain loop gives. The plug-ins keep no state between calls, so each worker
## process loads its own copy and nothing is shared.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();
if (isempty (pkg ("list", "parallel")))
  printf ("Octave's parallel package (Debian octave-parallel) is not installed: skipped\n");
  exit (77);
endif
pkg load parallel
## Anonymous functions, as the README's recipe has: given a handle straight to a
## compiled function, Octave 7.3 crashes at exit after parcellfun (with any .oct).
rand ("seed", 31);
volumes = arrayfun (@(k) uint8 (rand (24, 20, 12 + k) > 0.9), 1:8, "UniformOutput", false);
analyse = @(v) {sev_distance_transform_3d_dll(v), nol_binary_boundary_detection(v, 1), ...
                nthargout(1:2, @seeded_path_map, 1 + double (v(:, :, 6)), 5, 7)};
looped = cellfun (analyse, volumes, "UniformOutput", false);
in_workers = parcellfun (2, analyse, volumes, "UniformOutput", false, "VerboseLevel", 0);
assert (in_workers, looped);
printf ("%d volumes in 2 worker processes: the same results as a loop\n", numel (volumes));
