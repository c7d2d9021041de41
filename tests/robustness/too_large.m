## expected = too_large ()
## The refusal of an input with a dimension beyond the 32-bit host interface
## (gateway/common/dimensions.hpp), as the bad-input models write a documented error.
function expected = too_large ()
  persistent refusal;
  if (isempty (refusal))
    common = fullfile (fileparts (mfilename ("fullpath")), "..", "..", "gateway", "common");
    refusal = refusal_messages (fullfile (common, "dimensions.hpp")).kTooLarge;
  endif
  expected = refusal;
endfunction
