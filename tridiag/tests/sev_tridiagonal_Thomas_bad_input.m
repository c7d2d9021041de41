## model = sev_tridiagonal_Thomas_bad_input ()
## The bad-input model of sev_tridiagonal_Thomas: what its help text documents for any call
## (tests/robustness/bad_input_matrix.m says what each field is), its refusals those
## of sev_tridiagonal_Thomas_messages.hpp.
function model = sev_tridiagonal_Thomas_bad_input ()
  model = struct ("base", @base_arguments, "expect", @expect, "check", @check,
                  "memory_cases", @memory_cases, "copy_cases", @copy_cases);
endfunction

function args = base_arguments (n)
  if (n == 4)
    args = {[2; 2], [2; 3; 7], [1; 2], [4; 20; 45]};
  else
    args = {[2 5 11], [1 2], [4 6], [2 5 11], [1 2]}(1:n);
  endif
endfunction

function expected = tridiag_input_refusal (a, m)
  expected = double_refusal (a, {m.kNotDouble, m.kComplex, m.kSparse});
  if (isempty (expected) && huge_dimensions (a))
    expected = too_large ();
  endif
endfunction

function [expected, outputs] = expect (args, nout)
  persistent m;
  if (isempty (m))
    m = refusal_messages ("sev_tridiagonal_Thomas");
  endif
  n = numel (args);
  expected = {};
  outputs = 3 * (n == 3) + (n == 4);
  if (nout > 0 && outputs == 0)
    expected = m.kUsage;
    return;
  elseif (nout > outputs && n == 3)
    expected = m.kDecompositionOutputs;
    return;
  elseif (nout > outputs)
    expected = m.kSolutionOutputs;
    return;
  elseif (n != 3 && n != 4)
    return;
  endif
  for k = 1:n
    if (isempty (expected))
      expected = tridiag_input_refusal (args{k}, m);
    endif
  endfor
  if (! isempty (expected))
    return;
  elseif (n == 3 && (numel (args{2}) < numel (args{1}) - 1 || numel (args{3}) < numel (args{1}) - 1))
    expected = m.kShortDecomposition;
  elseif (n == 4 && (numel (args{2}) < numel (args{4}) || numel (args{1}) < numel (args{4}) - 1
                     || numel (args{3}) < numel (args{4}) - 1))
    expected = m.kShortSolution;
  endif
endfunction

function check (args, out)
  if (numel (args) != 3 && numel (args) != 4)
    assert (isempty (out), "a call that documents no output set one");
    return;
  endif
  for k = 1:numel (out)
    assert (class (out{k}), "double");
    assert (columns (out{k}), 1);
    assert (isreal (out{k}) && ! issparse (out{k}));
  endfor
  if (numel (args) == 4)
    assert (rows (out{1}), numel (args{4}));
    return;
  endif
  n = numel (args{1});
  lengths = [max(n - 1, 0), n, max(n - 1, 0)];
  for k = 1:numel (out)
    assert (rows (out{k}), lengths(k));
  endfor
  if (numel (out) >= 2 && n > 0)
    assert (isequaln (out{2}(1), args{1}(1)), "d(1) is not a(1)");
  endif
  if (numel (out) == 3)
    assert (isequaln (out{3}, args{2}(1:n-1)(:)), "u is not a copy of b");
  endif
endfunction

function cases = memory_cases ()
  MB = 2^20;
  column = ones (2^24, 1);
  cases = {
    {column, column, column}, 1, 128 * MB + 64 * MB;  # d and u
    {[2 5 11], 1:2, 1:3e8}, 3, 1024 * MB;  # c, a range, as an array
  };
endfunction

## The solution's scratch y is released before Octave copies x: room for x and y
## is room for x twice, and the call succeeds in both flavours. Ranges take their
## room as the call expands them, before the outputs' copies are asked for.
function cases = copy_cases ()
  MB = 2^20;
  column = ones (2^24, 1);
  cases = {
    {column, column, column}, 3, 384 * MB + 160 * MB, mex_copies_output("double");  # l, d, u
    {column, 1:2^24, 1:2^24}, 3, 640 * MB + 160 * MB, mex_copies_output("double");  # b, c too
    {column, column, column, column}, 1, 256 * MB + 32 * MB, false;  # x and y
  };
endfunction
