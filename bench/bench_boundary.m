## nol_binary_boundary_detection against the image package's bwperim and, in
## C++, its kernel against a memcpy of the same volume (the bandwidth limit).
function g = bench_boundary (cfg)
  g = new_group ("nol_binary_boundary_detection", "voxels",
                 {"plug-in", "host floor", "bwperim", "kernel (C++)", "memcpy (C++)", ...
                  "plug-in (.mex)", "host floor (.mex)", "zeros"},
                 {"bwperim / plug-in", 3, 1; "kernel / memcpy", 4, 5; ".mex / .oct", 6, 1; ...
                  "floor .oct / .mex", 2, 7},
                 {["Random volume of 0s and 1s (half each), label 1. bwperim (V == 1, 6) ", ...
                   "also marks the voxels on the volume's faces, so the two masks are ", ...
                   "compared on the interior voxels; the plug-in must leave the faces 0, and ", ...
                   "the C++ kernel must mark as many voxels as the plug-in, and the .mex flavour ", ...
                   "must give the same mask as the .oct."]});
  file = scratch (cfg, "volume.u8");
  floors = host_floors ();
  plugin_mex = mex_plugin ("nol_binary_boundary_detection");
  for side = cfg.sides3d
    V = random_volume (side, 0.5);
    write_raw (file, V);
    [t, out] = median_times (cfg, {
      octave_call(@() nol_binary_boundary_detection (V, 1), 1)
      octave_call(@() floors.oct ("uint8", size (V), V, 1), 1)
      octave_call(@() bwperim (V == 1, 6), 1)
      program_call(cfg, {"kernel", "memcpy"}, "boundary_memcpy", file, side, side, side, 1, 1)
      octave_call(@() plugin_mex (V, 1), 1)
      octave_call(@() floors.mex ("uint8", size (V), V, 1), 1)
      octave_call(@() floors.zeros ("uint8", size (V), V, 1), 1)});

    [B, P, r] = deal (out{1}{1}, out{3}{1}, out{4});
    in = interior (V);
    same = isequal (B(in{:}), uint8 (P(in{:}))) && nnz (B(in{:})) == nnz (B) && r.marked == nnz (B) ...
           && isequal (out{5}, out{1});
    check = sprintf ("%s (%d voxels marked)", {"DIFFERENT", "identical"}{same + 1}, nnz (B));
    g = add_row (g, "random 0/1", sprintf ("%d^3", side), numel (V), t, check, same);
  endfor
  delete (file);
  g = add_target (g, "at 256^3", 1, strcmp ({g.rows.size}, "256^3"), ">=", 10);
  ## Smaller volumes fit in the caches, where memcpy is no bandwidth limit.
  largest = [g.rows.n] == max ([g.rows.n]);
  g = add_target (g, sprintf ("at %s", g.rows(largest).size), 2, largest, "<=", 2);
  g = add_target (g, "at 256^3", 3, strcmp ({g.rows.size}, "256^3"), ">=", 1.3);
  g = add_target (g, sprintf ("at %s", g.rows(largest).size), 4, largest, "<=", 0.6);
endfunction
