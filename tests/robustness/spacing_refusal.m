## expected = spacing_refusal (s)
## What is wrong with S as the spacing argument of the distance plug-ins
## (gateway/common/spacing.hpp), in the order of its checks: {} when nothing is.
function expected = spacing_refusal (s)
  expected = {};
  if (! isa (s, "double"))
    expected = {"badSpacing", "The spacing must be of class double."};
  elseif (iscomplex (s))
    expected = {"badSpacing", "The spacing must be real."};
  elseif (issparse (s))
    expected = {"badSpacing", "The spacing must not be sparse."};
  elseif (huge_dimensions (s))
    expected = too_large ();
  elseif (numel (s) != 1 && numel (s) != 3)
    expected = {"badSpacing", "The spacing must have 1 or 3 elements."};
  elseif (! all (s > 0 & isfinite (s)))
    expected = {"badSpacing", "The spacing must be positive and finite."};
  elseif (! (max (s) < 1e100 * min (s)))
    expected = {"badSpacing", "The spacings must lie within a factor of 1e100 of each other."};
  endif
endfunction
