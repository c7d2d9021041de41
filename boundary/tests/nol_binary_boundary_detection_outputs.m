## outputs = nol_binary_boundary_detection_outputs ()
## Small outputs of nol_binary_boundary_detection for the lifetime test
## (tests/octave/plugin_outputs.m): rows {what, value}.
function outputs = nol_binary_boundary_detection_outputs ()
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  outputs = {"boundary B", nol_binary_boundary_detection(V, 1)};
endfunction
