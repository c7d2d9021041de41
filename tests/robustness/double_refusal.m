## expected = double_refusal (a, mnemonic, subject)
## What is wrong with A as a real, full double array, in messages under MNEMONIC
## that name it SUBJECT; {} when nothing is.
function expected = double_refusal (a, mnemonic, subject)
  expected = {};
  if (! isa (a, "double"))
    expected = {mnemonic, [subject " must be of class double."]};
  elseif (iscomplex (a))
    expected = {mnemonic, [subject " must be real."]};
  elseif (issparse (a))
    expected = {mnemonic, [subject " must not be sparse."]};
  endif
endfunction

