## model = exact_distance_transform_3d_bad_input ()
## The bad-input model of exact_distance_transform_3d: what its help text documents for any call
## (tests/robustness/bad_input_matrix.m says what each field is), its refusals those
## of exact_distance_transform_3d_messages.hpp.
function model = exact_distance_transform_3d_bad_input ()
  model = struct ("base", @base_arguments, "expect", @expect, "check", @check,
                  "memory_cases", @memory_cases, "copy_cases", @copy_cases);
endfunction

## Features of a double volume: a one, a NaN; -0 is none.
function args = base_arguments (n)
  BW = zeros (4, 5, 3);
  BW(2, 4, 1) = 1;
  BW(4, 1, 3) = NaN;
  BW(3, 3, 2) = -0;
  args = repmat ({BW}, 1, n);
  if (n == 2)
    args{2} = [0.5 0.3 2.5];
  endif
endfunction

function [expected, outputs] = expect (args, nout)
  persistent m;
  if (isempty (m))
    m = refusal_messages ("exact_distance_transform_3d");
  endif
  outputs = 2;
  expected = {};
  if (numel (args) != 1 && numel (args) != 2)
    expected = m.kUsage;
    return;
  elseif (nout > 2)
    expected = m.kOutputCount;
    return;
  endif
  BW = args{1};
  if (! (isnumeric (BW) || islogical (BW)))
    expected = m.kNotNumeric;
  elseif (iscomplex (BW))
    expected = m.kComplex;
  elseif (issparse (BW))
    expected = m.kSparse;
  elseif (ndims (BW) > 3)
    expected = m.kNot3D;
  elseif (huge_dimensions (BW))
    expected = too_large ();
  elseif (numel (args) == 2)
    expected = spacing_refusal (args{2});
  endif
endfunction

function check (args, out)
  spacing = [];
  if (numel (args) == 2)
    spacing = args{2};
  endif
  check_exact_distance ("the result", args{1}, spacing, out{:});
endfunction

function cases = memory_cases ()
  MB = 2^20;
  cases = {
    {zeros(400, 400, 400, "uint8")}, 1, 128 * MB;  # the 512 MB of D
    {false(16, 2^22)}, 1, 512 * MB + 256 * MB;     # D, then over 1 GB of lines
  };
endfunction

## Two features in 256^3: D is 128 MB, IDX 64 MB, the scratch under a megabyte.
function cases = copy_cases ()
  MB = 2^20;
  BW = zeros (256, 256, 256, "uint8");
  BW(3, 100, 200) = 1;
  BW(250, 7, 9) = 1;
  cases = {
    {BW}, 1, 128 * MB + 48 * MB, mex_copies_output("double");
    {BW, [0.5 0.5 2]}, 2, 192 * MB + 48 * MB, mex_copies_output("uint32");
  };
endfunction
