## calls = sev_tridiagonal_Thomas_long_calls ()
## Calls of sev_tridiagonal_Thomas long enough to poll the interrupt many times, for
## tests/octave/stray_interrupt_flag_test.m: rows {inputs, outputs asked}; the
## decomposition, then the solution.
function calls = sev_tridiagonal_Thomas_long_calls ()
  n = 2 ^ 18;
  a = 4 + mod (1:n, 7)';
  b = ones (n - 1, 1);
  calls = {{a, b, b}, 3;
           {b, a, b, a}, 1};
endfunction
