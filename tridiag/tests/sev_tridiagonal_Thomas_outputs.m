## outputs = sev_tridiagonal_Thomas_outputs ()
## Small outputs of sev_tridiagonal_Thomas for the lifetime test
## (tests/octave/plugin_outputs.m): rows {what, value}, a 1 x 1 one too.
function outputs = sev_tridiagonal_Thomas_outputs ()
  [l, d, u] = sev_tridiagonal_Thomas ([2 5 11], [1 2], [4 6]);
  x = sev_tridiagonal_Thomas (l, d, u, [4 20 45]);
  [~, d1] = sev_tridiagonal_Thomas (3, [], []);
  outputs = {"tridiagonal l", l; "tridiagonal d", d; "tridiagonal u", u;
             "tridiagonal x", x; "tridiagonal 1 x 1 d", d1};
endfunction
