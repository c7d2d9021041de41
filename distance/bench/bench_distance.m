## sev_distance_transform_3d_dll against ITK's FastMarchingImageFilter (the same
## first-order scheme) and an exact Euclidean distance transform; then with a
## voxel spacing, against scikit-fmm and the exact transform with that spacing.
function groups = bench_distance (cfg)
  groups = {voxel_units(cfg), with_spacing(cfg)};
endfunction

## The sides of the volumes of both groups, up to 256^3.
function sides = volume_sides (cfg)
  sides = bench_sizes (cfg, [16 32], [64 128 256]);
endfunction

function g = voxel_units (cfg)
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
    for side = volume_sides (cfg)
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
        program_call(cfg, {"seconds"}, "edt_peer.py", volume, side, side, side, 1, exact_out)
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

## The spacing form: its accuracy against the exact Euclidean distance (SciPy's
## distance_transform_edt with sampling) beside scikit-fmm's first and second
## order with the same dx, on the same volumes; and its time against the one-input
## call in the same run.
function g = with_spacing (cfg)
  g = new_group ("sev_distance_transform_3d_dll with a voxel spacing", "voxels",
                 {"plug-in, spacing", "plug-in, no spacing", "scikit-fmm order 1", ...
                  "scikit-fmm order 2", "exact EDT (SciPy)"},
                 {"spacing / no spacing", 1, 2; "fmm 1 / plug-in", 3, 1; ...
                  "fmm 2 / plug-in", 4, 1},
                 {["Sources: a ball (radius a fifth of the shortest side, in the units of ", ...
                   "the spacing), an oblique plane (the voxels within half the coarsest ", ...
                   "spacing of the plane through the centre with normal (1, 1, 1)), sparse ", ...
                   "(each interior voxel with probability 1e-4) and random 50%; the faces ", ...
                   "hold 0. The size column gives the spacing [s1 s2 s3] along dimensions ", ...
                   "1, 2, 3. \"no spacing\" is the one-input call on the same volume, in ", ...
                   "voxel units."], ...
                  ["Agreement: the mean and the largest relative error |D - exact| / exact ", ...
                   "over the interior voxels that are no source, exact being SciPy's ", ...
                   "distance_transform_edt with sampling = spacing, for the plug-in (pi), ", ...
                   "scikit-fmm order 1 (f1) and order 2 (f2). scikit-fmm measures the ", ...
                   "distance to the zero level set of phi, not to voxels: it gets phi = ", ...
                   "exact - r, whose level set is the union of balls of radius r (half the ", ...
                   "smallest spacing) around the sources, and r is added back; only ", ...
                   "skfmm.distance is timed, and its distances reach through the faces, the ", ...
                   "plug-in's do not."], ...
                  ["Targets: with spacing within 1.1x of the one-input call at 128^3 and ", ...
                   "256^3; errors no worse than scikit-fmm's first order (see the last ", ...
                   "note)."], ...
                  ["With half the voxels sources nearly every other voxel is next to one, ", ...
                   "where the plug-in's first-order update from 0 at the sources' centres ", ...
                   "gives a voxel with sources on two or three axes 1/sqrt(2) or 1/sqrt(3) ", ...
                   "of the nearest one's distance: the one-input call's arithmetic, which ", ...
                   "equal spacings keep bit for bit; unequal ones do not approach it as ", ...
                   "they become equal ([1 1 1+2*eps] can be several per cent from [1 1 1]), ", ...
                   "the march's order of ties deciding. scikit-fmm takes its values next ", ...
                   "to the interface from ", ...
                   "phi, here the exact distance less r; so on those volumes its mean error ", ...
                   "is about half the plug-in's."]});
  volume = scratch (cfg, "spaced.u8");
  outs = cellfun (@(name) scratch (cfg, name), {"fmm1.f64", "fmm2.f64", "exact.f64"}, ...
                  "UniformOutput", false);
  sides = volume_sides (cfg);
  accuracy_side = sides(1 + cfg.tiny);   # 64 (tiny: 32)
  cases = {};
  for spacing = {[1 1 1], [0.5 0.5 2.5], [1 2 3]}
    for c = {"ball", "plane", "sparse", "50%"}
      cases(end+1, :) = {c{1}, accuracy_side, spacing{1}};
    endfor
  endfor
  for side = sides(sides > accuracy_side)
    cases(end+1, :) = {"sparse", side, [0.5 0.5 2.5]};
  endfor
  no_worse = 0;
  g.mean_errors = zeros (0, 3);       # plug-in, f1, f2 per row, for the plot
  g.draw = @plot_spacing;
  for r = 1:rows (cases)
    [label, side, spacing] = cases{r, :};
    V = spaced_sources (label, side, spacing);
    write_raw (volume, V);
    sp = num2cell (spacing);
    [t, out] = median_times (cfg, {
      octave_call(@() sev_distance_transform_3d_dll (V, spacing), 1)
      octave_call(@() sev_distance_transform_3d_dll (V), 1)
      program_call(cfg, {"seconds"}, "fmm_peer.py", volume, side, side, side, sp{:}, 1, 1, outs{1})
      program_call(cfg, {"seconds"}, "fmm_peer.py", volume, side, side, side, sp{:}, 2, 1, outs{2})
      program_call(cfg, {"seconds"}, "edt_peer.py", volume, side, side, side, 1, outs{3}, sp{:})},
      [true false false false false]);
    exact = read_raw (outs{3}, "double", size (V));
    errors = [relative_error(out{1}{1}, exact, V), ...
              relative_error(read_raw (outs{1}, "double", size (V)), exact, V), ...
              relative_error(read_raw (outs{2}, "double", size (V)), exact, V)];
    no_worse += errors(1) <= errors(3);
    g.mean_errors(end+1, :) = errors([1 3 5]);
    check = sprintf ("mean / largest: pi %.1f%% / %.0f%%, f1 %.1f%% / %.0f%%, f2 %.1f%% / %.0f%%", ...
                     100 * errors);
    size_text = sprintf ("%d^3, [%s]", side, strtrim (sprintf ("%g ", spacing)));
    g = add_row (g, label, size_text, numel (V), t, check, all (isfinite (errors)));
  endfor
  delete (volume);
  cellfun (@delete, outs);
  g.notes{end+1} = sprintf (["The plug-in's mean error is no larger than scikit-fmm's ", ...
                             "first order in %d of %d rows."], no_worse, rows (cases));
  g = add_target (g, "at 128^3 and 256^3", 1, [g.rows.n] > accuracy_side ^ 3, "<=", 1.1);
endfunction

## The spacing group's plot: each row's mean relative error, the plug-in's
## beside scikit-fmm's, and each row's times over the plug-in's with spacing.
function plot_spacing (g, file)
  names = strcat ({g.rows.label}, {", "}, {g.rows.size});
  ## The rows top down, as the table lists them.
  order = numel (names):-1:1;
  t = reshape ([g.rows.t], numel (g.series), [])';
  h = figure ("visible", "off", "position", [0 0 1100 620]);
  subplot (1, 2, 1);
  barh (100 * g.mean_errors(order, :));
  set (gca, "ytick", 1:numel (names), "yticklabel", names(order));
  ylim ([0.5, numel(names) + 0.5]);
  xlabel ("mean relative error against the exact distance (%)");
  title (g.name, "interpreter", "none");
  legend ({"plug-in", "scikit-fmm order 1", "scikit-fmm order 2"}, "location", "southoutside");
  grid on;
  subplot (1, 2, 2);
  barh (t(order, 2:4) ./ t(order, 1));
  set (gca, "ytick", 1:numel (names), "yticklabel", {});
  ylim ([0.5, numel(names) + 0.5]);
  xlabel ("time / the plug-in's with spacing");
  title (" ");                  # the same height as the left panel's axes
  legend (g.series(2:4), "location", "southoutside");
  grid on;
  print (h, "-dpng", "-r100", file);
  close (h);
endfunction

## Sources of one case in a side^3 volume with voxels of the given spacing; the
## faces hold 0, and at least the centre is a source.
function V = spaced_sources (label, side, spacing)
  c = ceil (side / 2);
  [i, j, k] = ndgrid ((1:side) - c);
  x = i * spacing(1);
  y = j * spacing(2);
  z = k * spacing(3);
  switch (label)
    case "ball"
      V = uint8 (sqrt (x.^2 + y.^2 + z.^2) <= side * min (spacing) / 5);
    case "plane"
      V = uint8 (abs (x + y + z) / sqrt (3) <= max (spacing) / 2);
    case "sparse"
      V = random_volume (side, 1e-4);
    otherwise
      V = random_volume (side, 0.5);
  endswitch
  V([1 end], :, :) = 0; V(:, [1 end], :) = 0; V(:, :, [1 end]) = 0;
  V(c, c, c) = 1;
endfunction

## The mean and the largest |D - exact| / exact over the interior voxels of V
## that are no source.
function e = relative_error (D, exact, V)
  in = interior (V);
  D = D(in{:});
  exact = exact(in{:});
  far = V(in{:}) != 1;
  r = abs (D(far) - exact(far)) ./ exact(far);
  e = [mean(r), max(r)];
endfunction
