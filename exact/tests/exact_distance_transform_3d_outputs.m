## outputs = exact_distance_transform_3d_outputs ()
## Small outputs of exact_distance_transform_3d for the lifetime test
## (tests/octave/plugin_outputs.m): rows {what, value}, 1 x 1 ones too.
function outputs = exact_distance_transform_3d_outputs ()
  BW = false (5, 5, 5);
  BW(3, 3, 3) = true;
  [D, IDX] = exact_distance_transform_3d (BW);
  spaced = exact_distance_transform_3d (BW, [0.5 0.5 2.5]);
  [D1, IDX1] = exact_distance_transform_3d (7);
  outputs = {"exact D", D; "exact IDX", IDX; "exact D with spacing", spaced;
             "exact 1 x 1 D", D1; "exact 1 x 1 IDX", IDX1};
endfunction
