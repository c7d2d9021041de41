## expected = spacing_refusal (s)
## What is wrong with S as the spacing argument of the distance plug-ins
## (gateway/common/spacing.hpp), in the order of its checks: {} when nothing is.
function expected = spacing_refusal (s)
  persistent m;
  if (isempty (m))
    common = fullfile (fileparts (mfilename ("fullpath")), "..", "..", "gateway", "common");
    m = refusal_messages (fullfile (common, "spacing_messages.hpp"));
  endif
  expected = {};
  if (! isa (s, "double"))
    expected = m.kNotDouble;
  elseif (iscomplex (s))
    expected = m.kComplex;
  elseif (issparse (s))
    expected = m.kSparse;
  elseif (huge_dimensions (s))
    expected = too_large ();
  elseif (numel (s) != 1 && numel (s) != 3)
    expected = m.kCount;
  elseif (! all (s > 0 & isfinite (s)))
    expected = m.kNotPositive;
  elseif (! (max (s) < 1e100 * min (s)))
    expected = m.kTooFarApart;
  endif
endfunction
