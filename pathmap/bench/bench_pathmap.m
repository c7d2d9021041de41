## seeded_path_map against scikit-image's graph.MCP_Geometric, which propagates
## least costs with a heap, on random cost images and a retinal photograph.
function g = bench_pathmap (cfg)
  g = new_group ("seeded_path_map", "pixels",
                 {"plug-in", "host floor", "MCP_Geometric", "plug-in (.mex)", "host floor (.mex)", ...
                  "zeros"},
                 {"MCP / plug-in", 3, 1; "floor .oct / .mex", 2, 5},
                 {["Seed at the centre, default radius (every pixel is reached). The two ", ...
                   "weigh steps differently: the plug-in charges the value of the pixel ", ...
                   "stepped into times 0.71 (side) or 1.0 (corner, 0.71*sqrt(2) to 0.4%); ", ...
                   "MCP_Geometric the mean of both pixels' values times the step length (1 or ", ...
                   "sqrt(2)). So paths may legitimately differ."], ...
                  ["Agreement: \"steps\" is the share of pixels whose step to the predecessor ", ...
                   "is the same in both; \"cost\" the median relative difference between the ", ...
                   "plug-in's accumulated cost along its own path, divided by 0.71, and ", ...
                   "MCP_Geometric's cumulative cost. The .mex flavour must give the same dx ", ...
                   "and dy as the .oct."], ...
                  ["Real data: the inverted green channel (255 - G) of scikit-image's ", ...
                   "retina.jpg, 1411 x 1411."]});
  sides = bench_sizes (cfg, [64 128], [256 512 1024 2048 4096]);
  images = arrayfun (@(side) {"random", sprintf("%d^2", side), rand(side)}, sides, ...
                     "UniformOutput", false);
  if (! cfg.tiny)
    photo = imread ("/usr/lib/python3/dist-packages/skimage/data/retina.jpg");
    images{end+1} = {"retina", sprintf("%dx%d", rows (photo), columns (photo)), ...
                     double(255 - photo(:, :, 2))};
  endif
  cost = scratch (cfg, "cost.f64");
  floors = host_floors ();
  plugin_mex = mex_plugin ("seeded_path_map");
  peer = scratch (cfg, "mcp");
  for k = 1:numel (images)
    [label, size_text, I] = images{k}{:};
    x = ceil (columns (I) / 2); y = ceil (rows (I) / 2);
    write_raw (cost, I);
    [t, out] = median_times (cfg, {
      octave_call(@() seeded_path_map (I, x, y), 2)
      octave_call(@() floors.oct ("int8", size (I), I, x, y), 2)
      program_call(cfg, {"seconds"}, "mcp_peer.py", cost, rows (I), columns (I), ...
                   y - 1, x - 1, 1, peer)
      octave_call(@() plugin_mex (I, x, y), 2)
      octave_call(@() floors.mex ("int8", size (I), I, x, y), 2)
      octave_call(@() floors.zeros ("int8", size (I), I, x, y), 2)});

    [dx, dy] = out{1}{:};
    mcp_cost = read_raw ([peer ".cost"], "double", size (I));
    mcp_steps = read_raw ([peer ".steps"], "int8", [size(I) 2]);
    others = true (size (I)); others(y, x) = false;
    same = mean ((dx == mcp_steps(:, :, 1) & dy == mcp_steps(:, :, 2))(others));
    relative = abs (path_costs (I, dx, dy) / 0.71 - mcp_cost) ./ mcp_cost;
    relative = median (relative(mcp_cost > 0));
    check = sprintf ("steps %.1f%%, cost %.2g", 100 * same, relative);
    flavours = isequal (out{4}, out{1});
    if (! flavours)
      check = [check "; .mex DIFFERENT"];
    endif
    ## Paths may differ, but most steps and the costs must roughly agree.
    g = add_row (g, label, size_text, numel (I), t, check,
                 same > 0.5 && relative < 0.05 && flavours);
  endfor
  delete (cost); delete ([peer ".cost"]); delete ([peer ".steps"]);
  g = add_target (g, "at every size", 1, true (size (g.rows)), ">=", 1);
  largest = largest_rows (g);
  g = add_target (g, sprintf ("at %s", g.rows(find (largest, 1)).size), 2, largest, "<=", 0.6);
endfunction

## The cost of each pixel's path to the seed along the steps dx, dy, summed in
## double precision with the plug-in's weights: a step into a pixel costs its
## value times 0.71 when straight, 1.0 when diagonal. Pointer jumping: each
## round adds the cost up to the pixel's current target and doubles its reach.
function C = path_costs (I, dx, dy)
  dx = double (dx); dy = double (dy);
  target = reshape (1:numel (I), size (I)) + dy + rows (I) * dx;
  C = I .* ((dx != 0 & dy != 0) + 0.71 * (abs (dx) + abs (dy) == 1));
  while (any (target(:) != target(target(:))))
    C += C(target);
    target = target(target);
  endwhile
endfunction
