## calls = exact_distance_transform_3d_long_calls ()
## Calls of exact_distance_transform_3d long enough to poll the interrupt many
## times, for tests/octave/stray_interrupt_flag_test.m: rows {inputs, outputs asked}.
## A 200^3 volume is 8 x 10^6 elements: some 24 polls, one each 2^20 elements of a pass.
function calls = exact_distance_transform_3d_long_calls ()
  BW = false (200, 200, 200);
  BW(5, 7, 9) = true;
  BW(150, 20, 180) = true;
  BW(60:70, 100, 100) = true;
  calls = {{BW}, 1;
           {BW, [0.5 0.3 2.5]}, 2};
endfunction
