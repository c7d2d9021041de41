## calls = nol_binary_boundary_detection_long_calls ()
## Calls of nol_binary_boundary_detection long enough to poll the interrupt many
## times, for tests/octave/stray_interrupt_flag_test.m: rows {inputs, outputs asked}.
function calls = nol_binary_boundary_detection_long_calls ()
  V = zeros (128, 128, 128, "uint8");
  V(20:100, 30:90, 10:120) = 1;
  calls = {{V, 1}, 1};
endfunction
