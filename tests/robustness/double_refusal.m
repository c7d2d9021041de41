## expected = double_refusal (a, refusals)
## What is wrong with A as a real, full double array: the first of REFUSALS (its
## {identifier, message} when not double, when complex, when sparse) that applies;
## {} when none does.
function expected = double_refusal (a, refusals)
  expected = {};
  if (! isa (a, "double"))
    expected = refusals{1};
  elseif (iscomplex (a))
    expected = refusals{2};
  elseif (issparse (a))
    expected = refusals{3};
  endif
endfunction
