## expected = too_large ()
## The refusal of an input with a dimension beyond the 32-bit host interface, as the
## bad-input models write a documented error.
function expected = too_large ()
  expected = {"tooLarge", "Array dimensions exceed the 32-bit host interface."};
endfunction
