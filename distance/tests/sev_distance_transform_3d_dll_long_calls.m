## calls = sev_distance_transform_3d_dll_long_calls ()
## Calls of sev_distance_transform_3d_dll long enough to poll the interrupt many
## times, for tests/octave/stray_interrupt_flag_test.m: rows {inputs, outputs asked}.
function calls = sev_distance_transform_3d_dll_long_calls ()
  BW = zeros (40, 40, 40, "uint8");
  BW(5, 7, 9) = 1;
  BW(30, 20, 25) = 1;
  calls = {{BW}, 1};
endfunction
