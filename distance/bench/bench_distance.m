## sev_distance_transform_3d_dll against ITK's FastMarchingImageFilter (the same
## first-order scheme) and an exact Euclidean distance transform.
function g = bench_distance (cfg)
  g = new_group ("sev_distance_transform_3d_dll", "voxels",
                 {"plug-in", "host floor", "ITK fast marching", "exact EDT (SciPy)", ...
                  "plug-in (.mex)", "host floor (.mex)", "zeros"},
                 {"ITK / plug-in", 3, 1; "EDT / plug-in", 4, 1; "floor .oct / .mex", 2, 6; ...
                  "floor .oct / zeros", 2, 7},
                 {["Sources are interior voxels that hold 1: sparse (each interior voxel with ", ...
                   "probability 1e-4) or random 50%; the faces hold 0. ITK gets the interior ", ...
                   "block, the plug-in's domain, with every source as a trial point at 0 and ", ...
                   "speed 1 (one thread). Agreement with ITK: the largest |difference| on the ", ...
                   "interior; the .mex flavour must give the same D as the .oct. Peak resident: how far the resident memory of Octave (plug-in) ", ...
                   "or of ITK's program rose during one more call, its output included."], ...
                  ["The exact transform is SciPy's distance_transform_edt: the image ", ...
                   "package's bwdist " bwdist_note() ". It answers a different question ", ...
                   "(straight-line distance), so the largest and the mean |difference| are ", ...
                   "reported."], ...
                  ["Target: at least 2x ITK at every size. Both run the same first-order ", ...
                   "march; with sparse sources the plug-in's time goes to its binary heap's ", ...
                   "sift-down, whose work the output's fixed order of extraction (ties ", ...
                   "included) requires, so the gain is in the work per voxel, which weighs ", ...
                   "more with dense sources (about 3x there). The small sparse volumes ", ...
                   "are where ITK comes nearest: its time per voxel is lowest there against ", ...
                   "the plug-in's and grows faster than the plug-in's with the volume, so ", ...
                   "the sparse rows up to 128^3 are the ones that can fall under 2."]});
  volume = scratch (cfg, "volume.u8");
  interior_volume = scratch (cfg, "interior.u8");
  itk_out = scratch (cfg, "itk.f64");
  exact_out = scratch (cfg, "exact.f64");
  cases = {"sparse", 1e-4; "50%", 0.5};
  floors = host_floors ();
  plugin_mex = mex_plugin ("sev_distance_transform_3d_dll");
  for c = 1:rows (cases)
    for side = cfg.sides3d(cfg.sides3d <= 256)
      V = random_volume (side, cases{c, 2});
      V([1 end], :, :) = 0; V(:, [1 end], :) = 0; V(:, :, [1 end]) = 0;
      V(ceil (side / 2), ceil (side / 2), ceil (side / 2)) = 1;   # at least one source
      in = interior (V);
      inner = side - 2;
      write_raw (volume, V);
      write_raw (interior_volume, V(in{:}));
      [t, out] = median_times (cfg, {
        octave_call(@() sev_distance_transform_3d_dll (V), 1)
        octave_call(@() floors.oct ("double", size (V), V), 1)
        program_call(cfg, {"seconds"}, "itk_fast_marching", interior_volume, ...
                     inner, inner, inner, 1, itk_out)
        program_call(cfg, {"seconds"}, "peers.py", "edt", volume, side, side, side, 1, exact_out)
        octave_call(@() plugin_mex (V), 1)
        octave_call(@() floors.mex ("double", size (V), V), 1)
        octave_call(@() floors.zeros ("double", size (V), V), 1)});

      D = out{1}{1}(in{:});
      itk = max (abs (D(:) - read_raw (itk_out, "double", size (D))(:)));
      exact = abs (D - read_raw (exact_out, "double", size (V))(in{:}));

      check = sprintf ("ITK: %.2g; exact: largest %.3g, mean %.3g", ...
                       itk, max (exact(:)), mean (exact(:)));
      ## The two first-order schemes differ a little in their updates.
      memory = sprintf ("plug-in %.1f, ITK %.1f", ...
                        peak_mb (@() sev_distance_transform_3d_dll (V)), out{3}.peak_mb);
      flavours = isequal (out{5}, out{1});
      if (! flavours)
        check = [check "; .mex DIFFERENT"];
      endif
      g = add_row (g, cases{c, 1}, sprintf ("%d^3", side), numel (V), t, check, ...
                   itk < 0.25 && flavours, memory);
    endfor
  endfor
  cellfun (@delete, {volume, interior_volume, itk_out, exact_out});
  g = add_target (g, "at every size", 1, true (size (g.rows)), ">=", 2);
  largest = largest_rows (g);
  where = sprintf ("at %s", g.rows(find (largest, 1)).size);
  g = add_target (g, where, 3, largest, "<=", 0.6);
  g = add_target (g, where, 4, largest, "<=", 1.2);
endfunction

## Whether the image package's bwdist handles a 3-D volume.
function note = bwdist_note ()
  V = false (5, 5, 5); V(3, 3, 3) = true;
  D = bwdist (V);
  if (isequal (size (D), size (V)) && D(3, 3, 1) == 2)
    note = "handles volumes too";
  else
    note = sprintf ("(image %s) does not handle volumes: a 5x5x5 input gives a %dx%d result", ...
                    pkg ("describe", "image"){1}.version, rows (D), columns (D));
  endif
endfunction
