## model = nol_binary_boundary_detection_bad_input ()
## The bad-input model of nol_binary_boundary_detection: what its help text documents for any call
## (tests/robustness/bad_input_matrix.m says what each field is), its refusals those
## of nol_binary_boundary_detection_messages.hpp.
function model = nol_binary_boundary_detection_bad_input ()
  model = struct ("base", @base_arguments, "expect", @expect, "check", @check,
                  "memory_cases", @memory_cases, "copy_cases", @copy_cases);
endfunction

function args = base_arguments (n)
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  args = {V, 1, 1, 1, 1}(1:n);
endfunction

function [expected, outputs] = expect (args, nout)
  persistent m;
  if (isempty (m))
    m = refusal_messages ("nol_binary_boundary_detection");
  endif
  outputs = 1;
  expected = {};
  if (isempty (args))
    expected = m.kUsage;
  elseif (nout > 1)
    expected = m.kOutputCount;
  elseif (! isa (args{1}, "uint8"))
    expected = m.kNotUint8;
  elseif (ndims (args{1}) != 3)
    expected = m.kNot3D;
  elseif (huge_dimensions (args{1}))
    expected = too_large ();
  elseif (numel (args) >= 2)
    L = args{2};
    if (! (isnumeric (L) || islogical (L) || ischar (L)))
      expected = m.kLabelClass;
    elseif (issparse (L))
      expected = m.kLabelSparse;
    elseif (huge_dimensions (L))
      expected = too_large ();
    elseif (isempty (L))
      expected = m.kLabelEmpty;
    endif
  endif
endfunction

## The boundary rule voxel by voxel (as boundary/tests/reference_boundary.hpp
## has it): interior voxels holding the label with a face neighbour holding the
## opposite value (1 for label 0, else 0).
function check (args, out)
  V = args{1};
  B = out{1};
  assert (class (B), "uint8");
  assert (size (B), size (V));
  want = zeros (size (V), "uint8");
  label = 0;
  if (numel (args) >= 2)
    label = fix (first_value (args{2}));
  endif
  if (label >= 0 && label <= 255)
    D = double (V);
    opposite = double (label == 0);
    I = {2:size(V, 1)-1, 2:size(V, 2)-1, 2:size(V, 3)-1};
    touches = D(1:end-2, I{2}, I{3}) == opposite | D(3:end, I{2}, I{3}) == opposite ...
              | D(I{1}, 1:end-2, I{3}) == opposite | D(I{1}, 3:end, I{3}) == opposite ...
              | D(I{1}, I{2}, 1:end-2) == opposite | D(I{1}, I{2}, 3:end) == opposite;
    want(I{:}) = D(I{:}) == label & touches;
  endif
  assert (isequal (B, want), "the mask differs from the rule");
endfunction

function cases = memory_cases ()
  MB = 2^20;
  cases = {
    {zeros(512, 512, 512, "uint8")}, 1, 32 * MB;  # the 128 MB mask
  };
endfunction

function cases = copy_cases ()
  MB = 2^20;
  cases = {
    {zeros(512, 512, 512, "uint8")}, 1, 128 * MB + 32 * MB, mex_copies_output("uint8");  # B
  };
endfunction
