## exact_distance_transform_3d against the exact transforms a user would
## otherwise call (SciPy's distance_transform_edt, ITK's signed Maurer distance
## map) and the fast-marching plug-in on volumes, with and without a voxel
## spacing; then on images, where the image package's bwdist joins them.
function groups = bench_exact (cfg)
  groups = {volumes(cfg), images(cfg)};
endfunction

function g = volumes (cfg)
  g = new_group ("exact_distance_transform_3d", "voxels",
                 {"plug-in", "plug-in, [D, IDX]", "host floor", "host floor, [D, IDX]", ...
                  "SciPy EDT", "ITK Maurer", "fast marching plug-in", "plug-in (.mex)", ...
                  "host floor (.mex)"},
                 {"SciPy / plug-in", 5, 1; "ITK / plug-in", 6, 1; "marching / plug-in", 7, 1; ...
                  "plug-in / floor", 1, 3; "[D, IDX] / floor", 2, 4; ".mex / .oct", 8, 1},
                 {["Features: each voxel 1 with probability 1e-4 (sparse) or 0.5 (half), the ", ...
                   "faces 0 (except in \"faces random\") and the centre 1, a uint8 volume; ", ...
                   "the case gives the spacing [s1 s2 s3] along dimensions 1, 2, 3. With ", ...
                   "[1 1 1] the plug-in and the fast-marching plug-in are called without ", ...
                   "spacing. SciPy's distance_transform_edt gets sampling = spacing (on the ", ...
                   "volume != 1) and ITK's SignedMaurerDistanceMapImageFilter (one thread, ", ...
                   "not squared, inside not positive) the volume with that spacing; ITK's ", ...
                   "output below 0 (inside the features) is read as 0, outside its timed ", ...
                   "span."], ...
                  ["The host floor is a call of the .oct flavour that only creates the ", ...
                   "outputs (D, and for [D, IDX] a second call that creates IDX as uint32), ", ...
                   "zero-filled: one write of their pages. The plug-in makes one pass over D ", ...
                   "per dimension, so three writes of D is about what it cannot avoid: the ", ...
                   "target is within 3x that floor."], ...
                  ["Timing: the Octave columns (plug-in, floors, .mex) each in a loop of its ", ...
                   "own calls, as a user's loop makes them; then SciPy and ITK taking turns, ", ...
                   "then the fast-marching plug-in, each of these two timed 3 times, or once ", ...
                   "where one round takes over 10 s."], ...
                  ["Agreement: the largest |D - peer| / peer (0 where both are 0) against ", ...
                   "SciPy and ITK, which must stay within 1e-12; IDX must name a feature at ", ...
                   "distance D (to 4 eps), D of [D, IDX] must be D, with [1 1 1] the call with ", ...
                   "that spacing must give the call without it, and the .mex flavour must give ", ...
                   "the same D and IDX as the .oct. The fast-marching plug-in marches ", ...
                   "first-order distances through the interior (its faces stay 0); its mean ", ...
                   "|difference| from D over the interior is reported (\"marching\"). It ", ...
                   "does not run where the faces hold features, which it would not see."], ...
                  ["Peak resident: how far Octave's resident memory rose during one more call ", ...
                   "of D = f (V) and of [D, IDX] = f (V), in each flavour, as a multiple of the ", ...
                   "outputs' bytes (D: 8 per voxel, [D, IDX]: 12). Goal: at most 1.25x in the ", ...
                   ".oct flavour."], ...
                  ["Targets at every size: at least 20x SciPy (below 10x fails), 5x ITK, 50x ", ...
                   "the fast-marching plug-in where it runs (below 20x fails), within 3x the ", ...
                   "host floor."]});
  sides = bench_sizes (cfg, [16 32], [256 512]);
  volume = scratch (cfg, "exact_volume.u8");
  scipy_out = scratch (cfg, "exact_scipy.f64");
  itk_out = scratch (cfg, "itk_maurer.f64");
  plugin_mex = mex_plugin ("exact_distance_transform_3d");
  slow = cfg;
  slow.runs = [min(3, cfg.runs(1)), 1];
  g.peaks = zeros (0, 4);
  ## label, probability of a feature, spacing, whether the faces are cleared
  ## (and the fast-marching plug-in, which reads only the interior, runs)
  cases = {};
  for c = {"sparse", 1e-4; "half", 0.5}'
    for spacing = {[1 1 1], [0.5 0.5 2.5]}
      cases(end+1, :) = {c{1}, c{2}, spacing{1}, true};
    endfor
  endfor
  cases(end+1, :) = {"half, faces random", 0.5, [1 1 1], false};
  for r = 1:rows (cases)
    for side = sides
      [label, p, s, faces] = cases{r, :};
      V = random_volume (side, p);
      if (faces)
        V([1 end], :, :) = 0; V(:, [1 end], :) = 0; V(:, :, [1 end]) = 0;
      endif
      V(ceil (side / 2), ceil (side / 2), ceil (side / 2)) = 1;
      write_raw (volume, V);
      args = {V};
      if (! isequal (s, [1 1 1]))
        args{2} = s;
      endif
      dims = size (V);
      dd = num2cell (dims);
      sp = num2cell (s);
      [t, out] = loop_times (cfg, {
        octave_call(@() exact_distance_transform_3d (args{:}), 1)
        octave_call(@() exact_distance_transform_3d (args{:}), 2)
        octave_call(@() oct_floor (zeros (0), dims, args{:}), 1)
        octave_call(@() floor_with_index (dims, args{:}), 2)
        octave_call(@() plugin_mex (args{:}), 1)
        octave_call(@() mex_floor ("double", dims, args{:}), 1)},
        logical ([1 1 0 0 0 0]));
      t_exact = median_times (slow, {
        program_call(cfg, {"seconds"}, "edt_peer.py", volume, dd{:}, 1, scipy_out, sp{:})
        program_call(cfg, {"seconds"}, "itk_maurer", volume, dd{:}, sp{:}, 1, itk_out)});
      t_march = NaN;
      if (faces)
        [t_march, marching] = median_times (slow, {
          octave_call(@() sev_distance_transform_3d_dll (args{:}), 1)});
      endif
      t = [t(1:4), t_exact, t_march, t(5:6)];

      D = out{1}{1};
      [D2, IDX] = out{2}{:};
      clear out;
      checks = {}; ok = [];
      [checks{end+1}, ok(end+1)] = agreement (D, read_raw (scipy_out, "double", dims), "SciPy");
      [checks{end+1}, ok(end+1)] = agreement (D, read_raw (itk_out, "double", dims), "ITK");
      [checks{end+1}, ok(end+1)] = nearest_check (V, D, D2, IDX, s);
      if (numel (args) == 1)
        ok(end+1) = isequal (exact_distance_transform_3d (V, s), D);
        checks{end+1} = {"with spacing DIFFERENT", ""}{ok(end) + 1};
      endif
      [checks{end+1}, ok(end+1)] = mex_check (plugin_mex, args, D, IDX);
      if (faces)
        in = interior (V);
        marched = abs (marching{1}{1}(in{:}) - D(in{:}));
        checks{end+1} = sprintf ("marching %.3g", mean (marched(:)));
        clear marching marched;
      endif
      clear D D2 IDX;

      [memory, g.peaks(end+1, :)] = peaks (args, numel (V), plugin_mex);
      checks = strjoin (checks(! cellfun (@isempty, checks)), "; ");
      g = add_row (g, sprintf ("%s, [%s]", label, strtrim (sprintf ("%g ", s))), ...
                   sprintf ("%d^3", side), numel (V), t, checks, all (ok), memory);
    endfor
  endfor
  cellfun (@delete, {volume, scipy_out, itk_out});
  g.draw = @plot_rows;
  every = true (size (g.rows));
  g = add_target (g, "at every size", 1, every, ">=", 20);
  g = add_target (g, "at every size, the least acceptable", 1, every, ">=", 10);
  g = add_target (g, "at every size", 2, every, ">=", 5);
  marched = arrayfun (@(row) ! isnan (row.t(7)), g.rows);
  g = add_target (g, "at every size", 3, marched, ">=", 50);
  g = add_target (g, "at every size, the least acceptable", 3, marched, ">=", 20);
  g = add_target (g, "at every size", 4, every, "<=", 3);
  g = peak_targets (g);
endfunction

## The same plug-in on images (2-D arrays of logicals), where the image
## package's bwdist answers the same question.
function g = images (cfg)
  g = new_group ("exact_distance_transform_3d on images", "pixels",
                 {"plug-in", "plug-in, [D, IDX]", "host floor", "bwdist", "bwdist, [D, IDX]", ...
                  "SciPy EDT", "ITK Maurer", "plug-in (.mex)"},
                 {"bwdist / plug-in", 4, 1; "bwdist / plug-in, [D, IDX]", 5, 2; ...
                  "SciPy / plug-in", 6, 1; "ITK / plug-in", 7, 1; "plug-in / floor", 1, 3},
                 {["Features: each pixel true with probability 1e-4 (sparse) or 0.5 (half), ", ...
                   "the centre true, a logical image; no spacing (bwdist has none). bwdist ", ...
                   "(image package) gives D in single precision. Timing as for volumes: the ", ...
                   "Octave columns in loops of their own, SciPy and ITK taking turns."], ...
                  ["Agreement: as for volumes against SciPy and ITK. bwdist's is reported ", ...
                   "beside it: the largest |D - bwdist| / bwdist, which single precision ", ...
                   "bounds by 6e-8, whether its IDX names a feature at its distance, and ", ...
                   "\"same IDX\", the share of pixels where both name the same feature (of ", ...
                   "several nearest ones, the plug-in names the one of smallest linear ", ...
                   "index)."]});
  sides = bench_sizes (cfg, [64 128], [2048 4096]);
  image = scratch (cfg, "exact_image.u8");
  scipy_out = scratch (cfg, "exact_scipy.f64");
  itk_out = scratch (cfg, "itk_maurer.f64");
  plugin_mex = mex_plugin ("exact_distance_transform_3d");
  g.peaks = zeros (0, 4);
  for c = {"sparse", 1e-4; "half", 0.5}'
    for side = sides
      BW = rand (side) < c{2};
      BW(ceil (side / 2), ceil (side / 2)) = true;
      write_raw (image, uint8 (BW));
      [t, out] = loop_times (cfg, {
        octave_call(@() exact_distance_transform_3d (BW), 1)
        octave_call(@() exact_distance_transform_3d (BW), 2)
        octave_call(@() oct_floor (zeros (0), size (BW), BW), 1)
        octave_call(@() bwdist (BW), 1)
        octave_call(@() bwdist (BW), 2)
        octave_call(@() plugin_mex (BW), 1)}, logical ([1 1 0 0 1 0]));
      t_slow = median_times (cfg, {
        program_call(cfg, {"seconds"}, "edt_peer.py", image, side, side, 1, 1, scipy_out)
        program_call(cfg, {"seconds"}, "itk_maurer", image, side, side, 1, 1, 1, 1, 1, itk_out)});
      t = [t(1:5), t_slow, t(6)];

      D = out{1}{1};
      [D2, IDX] = out{2}{:};
      [DB, IB] = out{5}{:};
      clear out;
      checks = {}; ok = [];
      [checks{end+1}, ok(end+1)] = agreement (D, read_raw (scipy_out, "double", size (BW)), "SciPy");
      [checks{end+1}, ok(end+1)] = agreement (D, read_raw (itk_out, "double", size (BW)), "ITK");
      [checks{end+1}, ok(end+1)] = nearest_check (BW, D, D2, IDX, [1 1 1]);
      [checks{end+1}, ok(end+1)] = mex_check (plugin_mex, {BW}, D, IDX);
      ## bwdist is reported, not required to agree: the rows check the plug-in.
      bw = max (abs (double (DB(:)) - D(:)) ./ max (D(:), realmin));
      [~, nearest] = nearest_check (BW, double (DB), double (DB), IB, [1 1 1], eps ("single"));
      checks{end+1} = sprintf ("bwdist %.2g%s; same IDX %.2f%%%s", bw, ...
                               {" DIFFERENT", ""}{(bw <= eps ("single")) + 1}, ...
                               100 * mean (IB(:) == IDX(:)), {" (bwdist's WRONG)", ""}{nearest + 1});
      clear D D2 IDX DB IB;

      [memory, g.peaks(end+1, :)] = peaks ({BW}, numel (BW), plugin_mex);
      checks = strjoin (checks(! cellfun (@isempty, checks)), "; ");
      g = add_row (g, c{1}, sprintf ("%d^2", side), numel (BW), t, checks, all (ok), memory);
    endfor
  endfor
  cellfun (@delete, {image, scipy_out, itk_out});
  g.draw = @plot_rows;
  g = peak_targets (g);
endfunction

## The host floor of [D, IDX] = f (...): D created as double, then IDX as uint32.
function [D, IDX] = floor_with_index (dims, varargin)
  D = oct_floor (zeros (0), dims, varargin{:});
  IDX = oct_floor (zeros (0, "uint32"), dims, varargin{:});
endfunction

## The largest |D - E| / E (0 where both are 0) as a check's text, and whether
## it is within 1e-12.
function [text, ok] = agreement (D, E, name)
  r = max (abs (D(:) - E(:)) ./ max (E(:), realmin));
  ok = r <= 1e-12;
  text = sprintf ("%s %.2g", name, r);
  if (! ok)
    text = [text " DIFFERENT"];
  endif
endfunction

## Whether IDX names, for every element, a feature of V at distance D (relative
## tolerance tol; elements with spacing s), and whether D2 (D of the same call)
## is D; a slice at a time, to keep memory low.
function [text, ok] = nearest_check (V, D, D2, IDX, s, tol = 4 * eps)
  ok = isequal (D2, D) && isa (IDX, "uint32") && isequal (size (IDX), size (V));
  text = {"IDX WRONG", ""}{ok + 1};
  if (! ok)
    return;
  endif
  [d0, d1, d2] = size (V);
  [i, j] = ndgrid (1:d0, 1:d1);
  for k = 1:d2
    idx = double (IDX(:, :, k));
    if (! (all (idx(:) >= 1) && all (V(idx(:)) != 0)))
      ok = false;
      break;
    endif
    [fi, fj, fk] = ind2sub ([d0 d1 d2], idx);
    e = sqrt ((((i - fi) * s(1)) .^ 2 + ((j - fj) * s(2)) .^ 2) + ((k - fk) * s(3)) .^ 2);
    dk = D(:, :, k);
    ok = all (abs (e(:) - dk(:)) <= tol * dk(:));
    if (! ok)
      break;
    endif
  endfor
  text = {"IDX WRONG", ""}{ok + 1};
endfunction

## Whether the .mex flavour gives the D and IDX of the .oct.
function [text, ok] = mex_check (plugin_mex, args, D, IDX)
  [Dm, Im] = plugin_mex (args{:});
  ok = isequal (Dm, D) && isequal (Im, IDX);
  text = {".mex DIFFERENT", ""}{ok + 1};
endfunction

## The peak resident memory of D = f (args{:}) and [D, IDX] = f (args{:}) in
## each flavour, as multiples of the outputs' bytes (peak: .oct D, .oct [D, IDX],
## .mex D, .mex [D, IDX]), and its text for the table.
function [text, peak] = peaks (args, n, plugin_mex)
  mib = [8 12] * n / 2 ^ 20;
  peak = [peak_mb(@() exact_distance_transform_3d (args{:})), ...
          peak_mb(@() both_outputs (@exact_distance_transform_3d, args)), ...
          peak_mb(@() plugin_mex (args{:})), ...
          peak_mb(@() both_outputs (plugin_mex, args))] ./ [mib mib];
  text = sprintf (".oct %.2fx, %.2fx; .mex %.2fx, %.2fx (of %.4g, %.4g MiB)", peak, mib);
endfunction

function out = both_outputs (fn, args)
  [D, IDX] = fn (args{:});
  out = {D, IDX};
endfunction

## The goal for the .oct flavour's peaks: at most 1.25x the outputs' bytes.
function g = peak_targets (g)
  for k = 1:2
    value = max (g.peaks(:, k));
    g.targets(end+1) = struct ("text", sprintf ("peak resident of %s (.oct) / outputs' bytes <= 1.25", ...
                                                 {"D = f (BW)", "[D, IDX] = f (BW)"}{k}),
                               "value", value, "met", value <= 1.25, "missed", "");
  endfor
endfunction

## Each row's times on a log axis, one marker and colour per series, the rows
## top down as the table lists them.
function plot_rows (g, file)
  markers = {"o", "s", "^", "v", "d", "p", "h", "x", "+"};
  colours = series_colours (numel (g.series));
  names = strcat ({g.rows.label}, {", "}, {g.rows.size});
  n = numel (names);
  y = n:-1:1;
  t = reshape ([g.rows.t], numel (g.series), [])';
  h = figure ("visible", "off", "position", [0, 0, 1100, 160 + 40 * n]);
  for s = 1:numel (g.series)
    semilogx (t(:, s), y, markers{s}, "color", colours(s, :), "markersize", 8, "linewidth", 1.5);
    hold on;
  endfor
  set (gca, "ytick", 1:n, "yticklabel", fliplr (names));
  ylim ([0.5, n + 0.5]);
  grid on;
  xlabel ("median time (s)");
  title (g.name, "interpreter", "none");
  legend (g.series, "location", "eastoutside", "interpreter", "none");
  print (h, "-dpng", "-r100", file);
  close (h);
endfunction
