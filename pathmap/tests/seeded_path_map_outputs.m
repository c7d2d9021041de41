## outputs = seeded_path_map_outputs ()
## Small outputs of seeded_path_map for the lifetime test
## (tests/octave/plugin_outputs.m): rows {what, value}, 1 x 1 ones too.
function outputs = seeded_path_map_outputs ()
  [dx, dy] = seeded_path_map (magic (4), 2, 3);
  [dx1, dy1] = seeded_path_map (7, 1, 1);
  outputs = {"path map dx", dx; "path map dy", dy;
             "path map 1 x 1 dx", dx1; "path map 1 x 1 dy", dy1};
endfunction
