## yes = huge_dimensions (a)
## Whether a dimension of A is beyond what the 32-bit host interface holds.
function yes = huge_dimensions (a)
  yes = any (size (a) > double (intmax ("int32")));
endfunction
