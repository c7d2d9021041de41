## model = seeded_path_map_bad_input ()
## The bad-input model of seeded_path_map: what its help text documents for any call
## (tests/robustness/bad_input_matrix.m says what each field is), its refusals those
## of seeded_path_map_messages.hpp.
function model = seeded_path_map_bad_input ()
  model = struct ("base", @base_arguments, "expect", @expect, "check", @check,
                  "memory_cases", @memory_cases, "copy_cases", @copy_cases);
endfunction

function args = base_arguments (n)
  args = {ones(4, 5), 2, 3, 2, 1}(1:n);
endfunction

## The refusals of seeded_path_map_messages.hpp.
function m = messages ()
  persistent refusals;
  if (isempty (refusals))
    refusals = refusal_messages ("seeded_path_map");
  endif
  m = refusals;
endfunction

## What is wrong with x, y or r (its messages' names start with NAME) as a real,
## full numeric array with elements; {} when nothing is.
function expected = number_refusal (a, name)
  m = messages ();
  expected = {};
  if (! (isfloat (a) || isinteger (a)))
    expected = m.([name "NotNumeric"]);
  elseif (iscomplex (a))
    expected = m.([name "Complex"]);
  elseif (issparse (a))
    expected = m.([name "Sparse"]);
  elseif (huge_dimensions (a))
    expected = too_large ();
  elseif (isempty (a))
    expected = m.([name "Empty"]);
  endif
endfunction

function expected = image_refusal (I)
  m = messages ();
  expected = double_refusal (I, {m.kImageNotDouble, m.kImageComplex, m.kImageSparse});
  if (! isempty (expected))
    return;
  elseif (ndims (I) != 2)
    expected = m.kImageNot2D;
  elseif (huge_dimensions (I))
    expected = too_large ();
  endif
endfunction

function [expected, outputs] = expect (args, nout)
  m = messages ();
  outputs = 2;
  if (numel (args) <= 2)
    expected = m.kTooFewInputs;
    return;
  elseif (nout != 2)
    expected = m.kOutputCount;
    return;
  endif
  I = args{1};
  expected = image_refusal (I);
  names = {"kX", "kY", "kRadius"};
  for k = 2:min (numel (args), 4)
    if (isempty (expected))
      expected = number_refusal (args{k}, names{k-1});
    endif
  endfor
  if (! isempty (expected))
    return;
  elseif (numel (args) >= 4 && isnan (first_value (args{4})))
    expected = m.kRadiusNaN;
  elseif (! isempty (I) && ! (first_value (args{2}) >= 1 && first_value (args{2}) < columns (I) + 1
                              && first_value (args{3}) >= 1 && first_value (args{3}) < rows (I) + 1))
    expected = m.kSeedOutside;
  endif
endfunction

function check (args, out)
  I = args{1};
  for k = 1:2
    assert (class (out{k}), "int8");
    assert (size (out{k}), size (I));
    assert (all (abs (double (out{k}(:))) <= 1), "a step is not -1, 0 or 1");
  endfor
  if (! isempty (I))
    x = fix (first_value (args{2}));
    y = fix (first_value (args{3}));
    assert (out{1}(y, x) == 0 && out{2}(y, x) == 0, "the seed has a step");
  endif
endfunction

function cases = memory_cases ()
  MB = 2^20;
  cases = {
    {ones(4096, 8192), 2, 2}, 2, 64 * MB + 32 * MB;  # the 128 MB slots
  };
endfunction

function cases = copy_cases ()
  MB = 2^20;
  cases = {
    ## dx and dy, 96 MB each, and room for half of one more: the matrix's calls
    ## leave free blocks in the heap, which may hold one copy, not two
    {ones(8192, 12288), 2, 2, 10}, 2, 192 * MB + 48 * MB, mex_copies_output("int8");
  };
endfunction
