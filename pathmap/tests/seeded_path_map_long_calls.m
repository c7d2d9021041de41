## calls = seeded_path_map_long_calls ()
## Calls of seeded_path_map long enough to poll the interrupt many times, for
## tests/octave/stray_interrupt_flag_test.m: rows {inputs, outputs asked}.
function calls = seeded_path_map_long_calls ()
  I = 1 + magic (300) / 1e4;
  calls = {{I, 150, 150}, 2};
endfunction
