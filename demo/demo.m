## The four plug-ins at work, in GNU Octave:
##  - vessel tracing on a retinal photograph: seeded_path_map from a seed on a
##    vessel, least-cost paths traced back from targets by following dx/dy,
##    smoothed with a tridiagonal system that sev_tridiagonal_Thomas solves;
##  - a tube-shaped volume: its surface by nol_binary_boundary_detection and
##    the distance from it by sev_distance_transform_3d_dll, shown as slices.
## Pictures go to MEX_DEMO_OUT (default build/demo).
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

## The picture with, on its right, an enlargement of the square where a raw path
## strays farthest from its smoothed one, framed in white on the picture.
function both = with_inset (rgb, raw, smooth)
  half = 50;
  [~, where] = max (cellfun (@(r, s) max (sum ((r - s) .^ 2, 2)), raw, smooth));
  [~, i] = max (sum ((raw{where} - smooth{where}) .^ 2, 2));
  [h, w, ~] = size (rgb);
  centre = min (max (round (raw{where}(i, :)), half + 1), [h w] - half);
  r = centre(1) - half:centre(1) + half;
  c = centre(2) - half:centre(2) + half;
  zoom = floor (h / numel (r));
  inset = repelem (rgb(r, c, :), zoom, zoom);
  framed = rgb;
  framed([r(1) r(end)], c, :) = 1;
  framed(r, [c(1) c(end)], :) = 1;
  both = ones (h, w + 8 + columns (inset), 3);
  both(:, 1:w, :) = framed;
  both(1:rows (inset), w + 9:end, :) = inset;
endfunction

## Three titled panels: a slice of the tube, its surface seen from above, and
## the distance map of the slice with a colour bar, printed to FILE.
function tube_figure (file, V, B, D, k)
  warning ("off", "Octave:gnuplot-graphics", "local");  # the toolkit's notice
  graphics_toolkit ("gnuplot");
  h = figure ("visible", "off", "position", [0 0 1500 520]);
  grey = @(m) repmat (double (m), [1 1 3]);
  subplot (1, 3, 1);
  image (grey (V(:, :, k)));
  axis image off;
  title (sprintf ("Slice %d of the tube", k));
  subplot (1, 3, 2);
  image (grey (max (B, [], 3)));
  axis image off;
  title ("Its surface seen from above");
  subplot (1, 3, 3);
  imagesc (D(:, :, k));
  axis image off;
  colormap (jet (256));
  colorbar ();
  title (sprintf ("Distance from the tube, slice %d (voxels)", k));
  print (h, "-dpng", "-r100", file);
  close (h);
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

rgb = double (I) / 255;
lambda = 8;                               # smoothing strength
t_solve = 0;
raw = smooth = cell (rows (targets), 1);
for k = 1:rows (targets)
  [r, c] = snap_to_vessel (cost, targets(k, 1), targets(k, 2), 6);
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
## Every smoothed path first, then every raw path on top (paths share their
## trunk near the seed), then the seed.
for k = 1:numel (smooth)
  rgb = paint (rgb, smooth{k}(:, 1), smooth{k}(:, 2), [1 1 0], 2);
endfor
for k = 1:numel (raw)
  rgb = paint (rgb, raw{k}(:, 1), raw{k}(:, 2), [0.1 0.1 1], 0);
endfor
rgb = paint (rgb, seed(1), seed(2), [0 1 0], 4);
picture = fullfile (out, "vessel_paths.png");
imwrite (with_inset (rgb, raw, smooth), picture);
printf ("  wrote %s\n    (paths blue, smoothed yellow, seed green; on the right, the framed part enlarged)\n",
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
k = 48;
picture = fullfile (out, "tube_slices.png");
if (isempty (file_in_path (getenv ("PATH"), "gnuplot")))
  printf ("  gnuplot (Debian package gnuplot-nox) is missing: the panels get no titles and no colour bar\n");
  panel = [repmat(double (V(:, :, k)), [1 1 3]), ones(n, 2, 3), ...
           repmat(double (max (B, [], 3)), [1 1 3]), ones(n, 2, 3), colourise(D(:, :, k))];
  imwrite (repelem (panel, 3, 3), picture);
else
  tube_figure (picture, V, B, D, k);
endif
printf ("  wrote %s (slice %d of the tube | its surface seen from above | distance map of slice %d)\n",
        picture, k, k);
