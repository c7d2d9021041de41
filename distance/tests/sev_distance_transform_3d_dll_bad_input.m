## model = sev_distance_transform_3d_dll_bad_input ()
## The bad-input model of sev_distance_transform_3d_dll: what its help text documents for any call
## (tests/robustness/bad_input_matrix.m says what each field is), its refusals those
## of sev_distance_transform_3d_dll_messages.hpp.
function model = sev_distance_transform_3d_dll_bad_input ()
  model = struct ("base", @base_arguments, "expect", @expect, "check", @check,
                  "memory_cases", @memory_cases, "copy_cases", @copy_cases);
endfunction

function args = base_arguments (n)
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  args = repmat ({V}, 1, n);
  if (n == 2)
    args{2} = [0.5 0.5 2.5];
  endif
endfunction

function [expected, outputs] = expect (args, nout)
  persistent m;
  if (isempty (m))
    m = refusal_messages ("sev_distance_transform_3d_dll");
  endif
  outputs = 1;
  expected = {};
  if (numel (args) != 1 && numel (args) != 2)
    expected = m.kUsage;
  elseif (nout > 1)
    expected = m.kOutputCount;
  elseif (ndims (args{1}) != 3)
    expected = m.kNot3D;
  elseif (! isa (args{1}, "uint8"))
    expected = m.kNotUint8;
  elseif (huge_dimensions (args{1}))
    expected = too_large ();
  elseif (numel (args) == 2)
    expected = spacing_refusal (args{2});
  endif
endfunction

function check (args, out)
  BW = args{1};
  D = out{1};
  assert (class (D), "double");
  assert (size (D), size (BW));
  interior = false (size (BW));
  interior(2:end-1, 2:end-1, 2:end-1) = true;
  sources = interior & BW == 1;
  assert (all (isfinite (D(:)) & D(:) >= 0), "a distance is not finite and >= 0");
  assert (all (D(! interior) == 0), "a face voxel was written");
  assert (all (D(sources) == 0), "a source is not at 0");
  if (! any (sources(:)))
    assert (all (D(:) == 0), "no source, yet distances");
  endif
  if (numel (args) == 2 && all (args{2}(:) == args{2}(1)))
    assert (isequal (D, args{2}(1) * sev_distance_transform_3d_dll (BW)),
            "an equal spacing s does not give s times the one-input result");
  endif
endfunction

function cases = memory_cases ()
  MB = 2^20;
  checker = zeros (320, 320, 320, "uint8");
  checker(2:2:end-1, 2:2:end-1, 2:2:end-1) = 1;
  cases = {
    {zeros(400, 400, 400, "uint8")}, 1, 128 * MB; # the 512 MB map
    {checker}, 1, 256 * MB + 48 * MB;             # state and heap
  };
endfunction

function cases = copy_cases ()
  MB = 2^20;
  cases = {
    ## the 128 MB map, 16 MB of state
    {zeros(256, 256, 256, "uint8")}, 1, 128 * MB + 48 * MB, mex_copies_output("double");
  };
endfunction
