## v = first_value (a)
## The first element of A as a real double, as the plug-ins read a scalar input.
function v = first_value (a)
  v = double (full (real (a(1))));
endfunction
