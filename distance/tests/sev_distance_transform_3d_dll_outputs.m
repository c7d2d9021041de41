## outputs = sev_distance_transform_3d_dll_outputs ()
## Small outputs of sev_distance_transform_3d_dll for the lifetime test
## (tests/octave/plugin_outputs.m): rows {what, value}.
function outputs = sev_distance_transform_3d_dll_outputs ()
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  outputs = {"distance D", sev_distance_transform_3d_dll(V)};
endfunction
