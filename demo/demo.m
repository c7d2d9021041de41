## The plug-ins at work, in GNU Octave:
##  - vessel tracing on a retinal photograph: seeded_path_map from a seed on a
##    vessel, least-cost paths traced back from targets by following dx/dy,
##    smoothed with a tridiagonal system that sev_tridiagonal_Thomas solves;
##  - a tube-shaped volume: its surface by nol_binary_boundary_detection and
##    the distance from it by sev_distance_transform_3d_dll, shown as slices,
##    and beside it the straight-line distance by exact_distance_transform_3d.
## Pictures go to MEX_DEMO_OUT (default build/demo); gnuplot, when found, titles
## them and adds legends.
1;

function rgb = paint (rgb, rows, cols, colour, halfwidth)
  [h, w, ~] = size (rgb);
  for dy = -halfwidth:halfwidth
    for dx = -halfwidth:halfwidth
      r = min (max (round (rows) + dy, 1), h);
      c = min (max (round (cols) + dx, 1), w);
      for ch = 1:3
        rgb(sub2ind ([h w 3], r, c, ch * ones (size (r)))) = colour(ch);
      endfor
    endfor
  endfor
endfunction

## Follows the predecessor steps from (row, col) back to the seed.
function [rows, cols] = trace_back (dx, dy, row, col)
  rows = row; cols = col;
  while (dx(row, col) != 0 || dy(row, col) != 0)
    step_col = double (dx(row, col));
    step_row = double (dy(row, col));
    col += step_col;
    row += step_row;
    rows(end+1) = row; cols(end+1) = col;
  endwhile
endfunction

## The darkest pixel of cost within a window around (row, col): a point on a vessel.
function [row, col] = snap_to_vessel (cost, row, col, half)
  win = cost(row-half:row+half, col-half:col+half);
  [~, k] = min (win(:));
  [r, c] = ind2sub (size (win), k);
  row += r - half - 1; col += c - half - 1;
endfunction

## The square of HALF pixels around the point where a raw path strays farthest
## from its smoothed one: [first_row first_col last_row last_col].
function box = stray_box (raw, smooth, dims, half)
  [~, where] = max (cellfun (@(r, s) max (sum ((r - s) .^ 2, 2)), raw, smooth));
  [~, i] = max (sum ((raw{where} - smooth{where}) .^ 2, 2));
  centre = min (max (round (raw{where}(i, :)), half + 1), dims - half);
  box = [centre - half, centre + half];
endfunction

## The paths on one set of axes: smoothed ones wide, raw ones on top, the seed and
## the targets; the handles of one of each, for the legend.
function h = draw_paths (raw, smooth, seed, ends, width)
  hold on;
  for k = 1:numel (smooth)
    h(1) = plot (smooth{k}(:, 2), smooth{k}(:, 1), "-", "color", [1 0.85 0], "linewidth", 4 * width);
  endfor
  for k = 1:numel (raw)
    h(2) = plot (raw{k}(:, 2), raw{k}(:, 1), "-", "color", [0.9 0 0.9], "linewidth", 1.5 * width);
  endfor
  h(3) = plot (seed(2), seed(1), "o", "color", [0 1 0], "markerfacecolor", [0 1 0], "markersize", 10);
  h(4) = plot (ends(:, 2), ends(:, 1), "s", "color", [0 1 1], "linewidth", 2, "markersize", 10);
  hold off;
endfunction

function start_figure ()
  warning ("off", "Octave:gnuplot-graphics", "local");  # the toolkit's notice
  graphics_toolkit ("gnuplot");
endfunction

## The photograph with the paths, titled, with a legend, and beside it the framed
## square enlarged, printed to FILE.
function vessel_figure (file, I, raw, smooth, seed, ends)
  start_figure ();
  box = stray_box (raw, smooth, [rows(I) columns(I)], 50);
  h = figure ("visible", "off", "position", [0 0 1500 760]);
  subplot (1, 2, 1);
  step = 2;                               # the whole photograph at half its size
  image ([1 columns(I)], [1 rows(I)], I(1:step:end, 1:step:end, :));
  axis image off;
  handles = draw_paths (raw, smooth, seed, ends, 1.5);
  hold on;
  plot (box([2 4 4 2 2]), box([1 1 3 3 1]), "w-", "linewidth", 1.5);
  hold off;
  title ("Least-cost vessel paths from one seed (seeded_path_map), smoothed (sev_tridiagonal_Thomas)", "interpreter", "none");
  legend (handles, {"smoothed path", "raw path (predecessor steps)", "seed", "target"},
          "location", "southoutside", "orientation", "horizontal");
  subplot (1, 2, 2);
  image (box(2):box(4), box(1):box(3), I(box(1):box(3), box(2):box(4), :));
  axis image off;
  draw_paths (raw, smooth, seed, ends, 3);
  axis ([box(2) box(4) box(1) box(3)]);
  title ("The white square enlarged: each raw pixel step, and the smooth curve", "interpreter", "none");
  print (h, "-dpng", "-r100", file);
  close (h);
endfunction

## The tube seen from above with the plane of the slice, the plug-ins' outputs in
## that slice (the surface voxels on the tube, the distance from it), printed to FILE.
function tube_figure (file, P, S, B, D, x)
  start_figure ();
  h = figure ("visible", "off", "position", [0 0 1500 560]);
  subplot (1, 3, 1);
  image (repmat (P, [1 1 3]));
  axis image off;
  hold on;
  plot ([1 columns(P)], [x x], "r-", "linewidth", 2);
  hold off;
  title (["The helical tube seen from above\\n(red: the slice x = " num2str(x) ")"], "interpreter", "none");
  subplot (1, 3, 2);
  image (tube_with_surface (S, B));
  axis image off xy;
  title (["Slice x = " num2str(x) ": the tube (grey), its surface\\n", ...
          "voxels (red, nol_binary_boundary_detection)"], "interpreter", "none");
  subplot (1, 3, 3);
  imagesc (D);
  axis image off xy;
  colormap (jet (256));
  colorbar ();
  title (["Distance from the tube in slice x = " num2str(x) " (voxels,\\n", ...
          "sev_distance_transform_3d_dll); its 1-voxel border,\\n", ...
          "which the transform leaves at 0, not shown"], "interpreter", "none");
  print (h, "-dpng", "-r100", file);
  close (h);
endfunction

## A slice of the tube in grey, its surface voxels in red.
function rgb = tube_with_surface (S, B)
  rgb = repmat (0.55 * double (S), [1 1 3]);
  rgb(:, :, 1) = max (rgb(:, :, 1), double (B));
  rgb(:, :, 2) .*= ! B;
  rgb(:, :, 3) .*= ! B;
endfunction

function rgb = colourise (values)
  map = jet (256);
  lo = min (values(:)); hi = max (values(:));
  idx = 1 + round (255 * (values - lo) / max (hi - lo, eps));
  rgb = reshape (map(idx, :), [size(values) 3]);
endfunction

here = fileparts (mfilename ("fullpath"));
plugins = getenv ("MEX_OCTAVE_DIR");
if (isempty (plugins))
  plugins = fullfile (here, "..", "build", "octave");
endif
plugins = canonicalize_file_name (plugins);
addpath (plugins);
out = getenv ("MEX_DEMO_OUT");
if (isempty (out))
  out = fullfile (here, "..", "build", "demo");
endif
if (! exist (out, "dir"))
  mkdir (out);
endif
out = canonicalize_file_name (out);       # printed without "demo/.."

## ---------------------------------------------------------------- 2-D vessels
photo = "/usr/lib/python3/dist-packages/skimage/data/retina.jpg";
if (exist (photo, "file"))
  I = imread (photo);
  printf ("Retinal photograph: %s (%d x %d)\n", photo, rows (I), columns (I));
  seed = [640 240];                       # (row, col), near the optic disc
  targets = [300 1200; 940 1240; 1290 700; 180 560];
else
  printf ("The retinal photograph (Debian package python3-skimage) is missing: using a generated image.\n");
  [cc, rr] = meshgrid (1:801, 1:801);
  g = 170 * ones (801);
  for k = 1:5                             # dark curved "vessels" leaving one point
    a = k * pi / 3;
    curve = abs ((rr - 400) * cos (a) - (cc - 400) * sin (a) - 0.0015 * ((rr - 400) * sin (a) + (cc - 400) * cos (a)).^2);
    g(curve < 3) = 60;
  endfor
  I = uint8 (cat (3, g, g, g));
  seed = [400 400];
  targets = [100 500; 700 300; 400 780];
endif
green = double (I(:, :, 2)) / 255;
## Vessels are darker than the tissue around them in the green channel: the
## cost is the ratio to the local background, raised to sharpen the contrast.
box = ones (41, 1) / 41;
background = conv2 (box, box, green, "same") + 1e-3;
cost = min (green ./ background, 1.5) .^ 4 + 1e-3;
## Outside the fundus, and along its dark rim, the cost is high.
[cc, rr] = meshgrid (1:columns (green), 1:rows (green));
fundus = green > 0.05;
centre = [mean(rr(fundus)), mean(cc(fundus))];
radius = sqrt (nnz (fundus) / pi);
cost((rr - centre(1)).^2 + (cc - centre(2)).^2 > (radius - 30)^2) = 10;
[seed(1), seed(2)] = snap_to_vessel (cost, seed(1), seed(2), 6);

tic;
[dx, dy] = seeded_path_map (cost, seed(2), seed(1));   # x is the column, y the row
t_map = toc;
printf ("seeded_path_map: %d pixels reached from the seed (row %d, column %d) in %.2f s\n",
        nnz (dx | dy), seed(1), seed(2), t_map);

lambda = 8;                               # smoothing strength
t_solve = 0;
raw = smooth = cell (rows (targets), 1);
ends = zeros (rows (targets), 2);
for k = 1:rows (targets)
  [r, c] = snap_to_vessel (cost, targets(k, 1), targets(k, 2), 6);
  ends(k, :) = [r c];
  [pr, pc] = trace_back (dx, dy, r, c);
  n = numel (pr);
  ## Smoothing: minimise |s - p|^2 + lambda * |differences of s|^2, that is
  ## (I + lambda * L) s = p with L the path's tridiagonal Laplacian.
  a = (1 + 2 * lambda) * ones (n, 1); a([1 end]) = 1 + lambda;
  off = -lambda * ones (n - 1, 1);
  tic;
  [l, d, u] = sev_tridiagonal_Thomas (a, off, off);
  sr = sev_tridiagonal_Thomas (l, d, u, pr(:));       # one factorisation, two right-hand sides
  sc = sev_tridiagonal_Thomas (l, d, u, pc(:));
  t_solve += toc;
  raw{k} = [pr(:), pc(:)];
  smooth{k} = [sr, sc];
  printf ("  path %d: target (row %d, column %d), %d pixels, smoothed\n", k, r, c, n);
endfor
printf ("sev_tridiagonal_Thomas: %d paths smoothed in %.1f ms\n", rows (targets), 1000 * t_solve);
picture = fullfile (out, "vessel_paths.png");
have_gnuplot = ! isempty (file_in_path (getenv ("PATH"), "gnuplot"));
if (have_gnuplot)
  vessel_figure (picture, I, raw, smooth, seed, ends);
else
  ## Without gnuplot, the paths painted into the photograph: no title, no legend.
  printf ("  gnuplot (Debian package gnuplot-nox) is missing: the pictures get no titles and no legends\n");
  rgb = double (I) / 255;
  for k = 1:numel (smooth)
    rgb = paint (rgb, smooth{k}(:, 1), smooth{k}(:, 2), [1 0.85 0], 2);
  endfor
  for k = 1:numel (raw)
    rgb = paint (rgb, raw{k}(:, 1), raw{k}(:, 2), [0.9 0 0.9], 1);
  endfor
  rgb = paint (rgb, ends(:, 1), ends(:, 2), [0 1 1], 4);
  rgb = paint (rgb, seed(1), seed(2), [0 1 0], 4);
  imwrite (rgb, picture);
endif
printf ("  wrote %s\n    (smoothed paths yellow, raw paths magenta, seed green, targets cyan)\n",
        picture);

## ------------------------------------------------------------------ 3-D tube
n = 96;
[x, y, z] = ndgrid (1:n);
V = zeros (n, n, n, "uint8");
t = linspace (0, 3 * pi, 600);
centre = [48 + 28 * cos(t); 48 + 28 * sin(t); 10 + 76 * t / (3 * pi)];
radius = 5;
for k = 1:columns (centre)
  lo = max (floor (centre(:, k) - radius), 1);
  hi = min (ceil (centre(:, k) + radius), n);
  xi = lo(1):hi(1); yi = lo(2):hi(2); zi = lo(3):hi(3);
  inside = (x(xi, yi, zi) - centre(1, k)).^2 + (y(xi, yi, zi) - centre(2, k)).^2 ...
           + (z(xi, yi, zi) - centre(3, k)).^2 <= radius^2;
  block = V(xi, yi, zi);
  block(inside) = 1;
  V(xi, yi, zi) = block;
endfor
tic; B = nol_binary_boundary_detection (V, 1); t_b = toc;
tic; D = sev_distance_transform_3d_dll (V); t_d = toc;
printf ("Helical tube, %d^3 voxels, %d inside:\n", n, nnz (V));
printf ("nol_binary_boundary_detection: %d surface voxels in %.1f ms\n", nnz (B), 1000 * t_b);
printf ("sev_distance_transform_3d_dll: largest distance from the tube %.2f voxels in %.1f ms\n",
        max (D(:)), 1000 * t_d);
## The straight-line distance from the same voxels, against the march's, on the
## interior that the march writes.
tic; E = exact_distance_transform_3d (V == 1); t_e = toc;
inner = 2:n-1;
F = D(inner, inner, inner); X = E(inner, inner, inner);
away = X > 0;
printf (["exact_distance_transform_3d: largest straight-line distance %.2f voxels in %.1f ms;\n", ...
         "  off the tube the march's distances are %.1f %% longer on average\n"],
        max (X(:)), 1000 * t_e, 100 * mean ((F(away) - X(away)) ./ X(away)));
## The plane x = 48 crosses the tube three times, nearly square to it: rings.
xs = 48;
P = double (max (V, [], 3));
S = squeeze (V(xs, :, :))';               # rows z, columns y
Bs = squeeze (B(xs, :, :))';
Ds = squeeze (D(xs, 2:end-1, 2:end-1))';  # the border, never written, left out
picture = fullfile (out, "tube_slices.png");
if (have_gnuplot)
  tube_figure (picture, P, S, Bs, Ds, xs);
else
  ## The same panels side by side, the slices with z upwards, the border left out.
  P(xs, :) = 0.5;                         # the plane of the slice, in grey
  inner = 2:n-1;
  panel = [repmat(P(inner, inner), [1 1 3]), ones(n - 2, 2, 3), ...
           flipud(tube_with_surface(S(inner, inner), Bs(inner, inner))), ones(n - 2, 2, 3), ...
           flipud(colourise(Ds))];
  imwrite (repelem (panel, 3, 3), picture);
endif
printf ("  wrote %s\n    (the tube from above | slice x = %d: surface voxels red on the tube | distance from the tube in that slice)\n",
        picture, xs);

printf ("\nThe plug-ins are in %s; to use them in your own Octave session:\n  addpath ('%s')\n",
        plugins, plugins);

