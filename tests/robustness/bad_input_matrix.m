addpath (getenv ("MEX_OCTAVE_TEST_LIB")); load_plugins ();
## Every plug-in called with every kind of argument Octave has, in every position
## of 0 to 5 arguments, asking for 0 to 4 outputs, then with outputs and scratch
## memory that cannot be had. Each call must give what the plug-in's help text
## documents for it: its result (class, size, and what the values must satisfy)
## or its own error, identifier and message (more outputs than a call form has
## included). The process must survive all of it.

function ok = ends_with (text, suffix)
  ok = numel (text) >= numel (suffix) && strcmp (text(end-numel (suffix)+1:end), suffix);
endfunction

function v = first_value (a)
  v = double (full (real (a(1))));
endfunction

function yes = huge_dimensions (a)
  yes = any (size (a) > double (intmax ("int32")));
endfunction

## The answers documented for each plug-in. An expected error is {mnemonic, message};
## {} means a result. outputs: how many outputs the call form sets.

function expected = too_large ()
  expected = {"tooLarge", "Array dimensions exceed the 32-bit host interface."};
endfunction

function [expected, outputs] = boundary_expect (args, nout)
  outputs = 1;
  expected = {};
  if (isempty (args))
    expected = {"usage", ["Usage: B = nol_binary_boundary_detection(V) or ", ...
                          "B = nol_binary_boundary_detection(V, label)."]};
  elseif (nout > 1)
    expected = {"outputCount", "Too many outputs: there is one, B."};
  elseif (! isa (args{1}, "uint8"))
    expected = {"notUint8", "Input binary image must be of uint8."};
  elseif (ndims (args{1}) != 3)
    expected = {"not3D", "Input data must be 3-dimensional."};
  elseif (huge_dimensions (args{1}))
    expected = too_large ();
  elseif (numel (args) >= 2)
    L = args{2};
    if (! (isnumeric (L) || islogical (L) || ischar (L)))
      expected = {"badLabel", "The label must be numeric, logical or char."};
    elseif (issparse (L))
      expected = {"badLabel", "The label must not be sparse."};
    elseif (huge_dimensions (L))
      expected = too_large ();
    elseif (isempty (L))
      expected = {"badLabel", "The label must not be empty."};
    endif
  endif
endfunction

## The boundary rule voxel by voxel (as boundary/tests/reference_boundary.hpp
## has it): interior voxels holding the label with a face neighbour holding the
## opposite value (1 for label 0, else 0).
function boundary_check (args, out)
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

function [expected, outputs] = distance_expect (args, nout)
  outputs = 1;
  expected = {};
  if (numel (args) != 1)
    expected = {"usage", "Syntax: D = sev_distance_transform_3d_dll(BW)"};
  elseif (nout > 1)
    expected = {"outputCount", "Too many outputs: there is one, D."};
  elseif (ndims (args{1}) != 3)
    expected = {"not3D", "The input matrix must be of 3D!"};
  elseif (! isa (args{1}, "uint8"))
    expected = {"notUint8", "The input matrix must be of type UINT8!"};
  elseif (huge_dimensions (args{1}))
    expected = too_large ();
  endif
endfunction

function distance_check (args, out)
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
endfunction

## What is wrong with x, y or r (named NAME) as a real, full numeric array with
## elements; {} when nothing is.
function expected = number_refusal (a, mnemonic, name)
  expected = {};
  if (! (isfloat (a) || isinteger (a)))
    expected = {mnemonic, [name " must be numeric."]};
  elseif (iscomplex (a))
    expected = {mnemonic, [name " must be real."]};
  elseif (issparse (a))
    expected = {mnemonic, [name " must not be sparse."]};
  elseif (huge_dimensions (a))
    expected = too_large ();
  elseif (isempty (a))
    expected = {mnemonic, [name " must not be empty."]};
  endif
endfunction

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

function expected = image_refusal (I)
  expected = double_refusal (I, "badImage", "The image I");
  if (! isempty (expected))
    return;
  elseif (ndims (I) != 2)
    expected = {"badImage", "The image I must be 2-D."};
  elseif (huge_dimensions (I))
    expected = too_large ();
  endif
endfunction

function [expected, outputs] = pathmap_expect (args, nout)
  outputs = 2;
  if (numel (args) <= 2)
    expected = {"tooFewInputs", "At least 3 input arguments required."};
    return;
  elseif (nout != 2)
    expected = {"outputCount", "Exactly two ouput arguments required."};
    return;
  endif
  I = args{1};
  expected = image_refusal (I);
  names = {"badX", "x"; "badY", "y"; "badRadius", "r"};
  for k = 2:min (numel (args), 4)
    if (isempty (expected))
      expected = number_refusal (args{k}, names{k-1, :});
    endif
  endfor
  if (! isempty (expected))
    return;
  elseif (numel (args) >= 4 && isnan (first_value (args{4})))
    expected = {"nanRadius", "r must not be NaN."};
  elseif (! isempty (I) && ! (first_value (args{2}) >= 1 && first_value (args{2}) < columns (I) + 1
                              && first_value (args{3}) >= 1 && first_value (args{3}) < rows (I) + 1))
    expected = {"seedOutside", "The seed (x, y) must lie inside the image."};
  endif
endfunction

function pathmap_check (args, out)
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

function expected = tridiag_input_refusal (a)
  expected = double_refusal (a, "notRealDouble", "Inputs");
  if (isempty (expected) && huge_dimensions (a))
    expected = too_large ();
  endif
endfunction

function [expected, outputs] = tridiag_expect (args, nout)
  n = numel (args);
  expected = {};
  outputs = 3 * (n == 3) + (n == 4);
  if (nout > 0 && outputs == 0)
    expected = {"usage", ["Usage: [l, d, u] = sev_tridiagonal_Thomas(a, b, c) or ", ...
                          "x = sev_tridiagonal_Thomas(l, d, u, f)."]};
    return;
  elseif (nout > outputs)
    messages = {"the decomposition has three, l, d and u.", "the solution has one, x."};
    expected = {"outputCount", ["Too many outputs: " messages{1 + (n == 4)}]};
    return;
  elseif (n != 3 && n != 4)
    return;
  endif
  for k = 1:n
    if (isempty (expected))
      expected = tridiag_input_refusal (args{k});
    endif
  endfor
  if (! isempty (expected))
    return;
  elseif (n == 3 && (numel (args{2}) < numel (args{1}) - 1 || numel (args{3}) < numel (args{1}) - 1))
    expected = {"tooShort", "b and c need at least numel(a) - 1 elements."};
  elseif (n == 4 && (numel (args{2}) < numel (args{4}) || numel (args{1}) < numel (args{4}) - 1
                     || numel (args{3}) < numel (args{4}) - 1))
    expected = {"tooShort", "d needs at least numel(f) elements, l and u at least numel(f) - 1."};
  endif
endfunction

function tridiag_check (args, out)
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

## The kinds of argument: every class, empty, 1-D to 4-D, special values, huge
## dimensions that take no memory (empty or sparse).
function [names, values] = catalogue ()
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  V(3, 3, 3) = 2;
  list = {
    "double scalar", 2;  "double row", [1 2 3];  "double column", [1; 2; 3];
    "double 3x4", reshape(1:12, 3, 4);  "double 3-D", ones(3, 3, 3);  "double 4-D", ones(2, 2, 2, 2);
    "double empty", [];  "double 0x3", zeros(0, 3);  "double 1x0x2", zeros(1, 0, 2);
    "NaN", NaN;  "Inf", Inf;  "-Inf", -Inf;  "1e300", 1e300;  "-5", -5;  "0.5", 0.5;  "-0", -0;
    "range", 1:4;
    "single scalar", single(2);  "single 3-D", single(V);  "single empty", single([]);
    "single NaN", single(NaN);
    "logical scalar", true;  "logical 3-D", logical(V);  "logical empty", false(0);
    "char", "a";  "char row", "abc";  "char 3-D", repmat("a", [3 3 3]);  "char empty", "";
    "int8", int8(2);  "uint8", uint8(2);  "int16", int16(2);  "uint16", uint16(2);
    "int32", int32(2);  "uint32", uint32(2);  "int64", int64(2);  "uint64", uint64(2);
    "int8 3-D", int8(V);  "uint16 3-D", uint16(V);  "int64 max", intmax("int64");
    "uint8 volume", V;  "uint8 checkerboard", uint8(mod((1:6)' + (1:6) + reshape(1:6, 1, 1, 6), 2));
    "uint8 thin", ones(2, 6, 6, "uint8");  "uint8 2-D", ones(5, 5, "uint8");
    "uint8 4-D", ones(3, 3, 3, 2, "uint8");  "uint8 row", uint8([1 0 1]);
    "uint8 empty", zeros(0, 0, "uint8");  "uint8 0x4x4", zeros(0, 4, 4, "uint8");
    "uint8 255", 255 * ones(4, 4, 4, "uint8");
    "int32 empty", zeros(0, 0, "int32");  "uint64 empty", zeros(0, 0, "uint64");
    "complex scalar", 1 + 2i;  "complex zero imaginary", complex(2, 0);
    "complex 3x3", complex(ones(3), 1);  "complex 3-D", complex(ones(3, 3, 3), 0);
    "complex single", single(1 + 2i);  "complex empty", complex(zeros(0, 0));
    "sparse scalar", sparse(2);  "sparse 3x4", sparse(ones(3, 4));  "sparse empty", sparse([]);
    "sparse logical", sparse(true(3));  "sparse complex", sparse(1i * ones(3));
    "cell empty", {};  "cell", {1};  "cell 3-D", cell(3, 3, 3);
    "struct", struct("a", 1);  "struct empty", struct("a", {});  "struct 3-D", repmat(struct("a", 1), [2 2 2]);
    "function handle", @sin;  "anonymous function", @(x) x;  "object", containers.Map();
    "uint8 0x2^31x2", zeros(0, 2^31, 2, "uint8");  "uint8 2^31x0x3", zeros(2^31, 0, 3, "uint8");
    "uint8 65536x65536x0", zeros(65536, 65536, 0, "uint8");  "double 0x2^31", zeros(0, 2^31);
    "double 2^31x0", zeros(2^31, 0);  "sparse 2^31x1", sparse(2^31, 1);
    "sparse 2^40x1", sparse(2^40, 1);  "cell 0x2^31", cell(0, 2^31);
    "logical 0x2^31x2", false(0, 2^31, 2);
  };
  names = list(:, 1);
  values = list(:, 2);
endfunction

## Valid arguments for each count, into which the bad ones are put.
function args = base_arguments (plugin, n)
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  switch (plugin)
    case "nol_binary_boundary_detection"
      base = {V, 1, 1, 1, 1};
    case "sev_distance_transform_3d_dll"
      base = {V, V, V, V, V};
    case "seeded_path_map"
      base = {ones(4, 5), 2, 3, 2, 1};
    case "sev_tridiagonal_Thomas"
      if (n == 4)
        base = {[2; 2], [2; 3; 7], [1; 2], [4; 20; 45]};
      else
        base = {[2 5 11], [1 2], [4 6], [2 5 11], [1 2]};
      endif
  endswitch
  args = base(1:n);
endfunction

function [expected, outputs] = expect (plugin, args, nout)
  switch (plugin)
    case "nol_binary_boundary_detection"
      [expected, outputs] = boundary_expect (args, nout);
    case "sev_distance_transform_3d_dll"
      [expected, outputs] = distance_expect (args, nout);
    case "seeded_path_map"
      [expected, outputs] = pathmap_expect (args, nout);
    case "sev_tridiagonal_Thomas"
      [expected, outputs] = tridiag_expect (args, nout);
  endswitch
endfunction

function check_result (plugin, args, out)
  switch (plugin)
    case "nol_binary_boundary_detection"
      boundary_check (args, out);
    case "sev_distance_transform_3d_dll"
      distance_check (args, out);
    case "seeded_path_map"
      pathmap_check (args, out);
    case "sev_tridiagonal_Thomas"
      tridiag_check (args, out);
  endswitch
endfunction

## One call, checked; returns what it gave: "result" or "error".
function kind = checked_call (plugin, args, nout, what)
  [expected, outputs] = expect (plugin, args, nout);
  [err, out] = call_plugin (plugin, args, nout);
  context = sprintf ("%s with %s, %d outputs", plugin, what, nout);
  if (! isempty (expected))
    assert (! isempty (err), "%s: succeeded, documented error %s", context, expected{1});
    identifier = [plugin ":" expected{1}];
    if (! strcmp (err.identifier, identifier) || ! ends_with (err.message, expected{2}))
      error ("%s: documented [%s] %s, got %s", context, identifier, expected{2}, describe (err));
    endif
    kind = "error";
  else
    if (! isempty (err))
      error ("%s: documented to succeed, raised [%s] %s", context, err.identifier, err.message);
    endif
    ## nargout 0 still gives the first output, as ans, when the form has one.
    if (numel (out) != max (nout, min (outputs, 1)))
      error ("%s: %d outputs set", context, numel (out));
    endif
    try
      check_result (plugin, args, out);
    catch e
      error ("%s: %s", context, e.message);
    end_try_catch
    kind = "result";
  endif
endfunction

function text = describe (err)
  if (isempty (err))
    text = "no error";
  else
    text = sprintf ("[%s] %s", err.identifier, err.message);
  endif
endfunction

plugins = plugin_names ();
[names, values] = catalogue ();
counts = struct ("result", 0, "error", 0);
for p = 1:numel (plugins)
  plugin = plugins{p};
  for n = 0:5
    for nout = 0:4
      kind = checked_call (plugin, base_arguments (plugin, n), nout, sprintf ("%d valid arguments", n));
      counts.(kind) += 1;
      for position = 1:n
        for v = 1:numel (values)
          args = base_arguments (plugin, n);
          args{position} = values{v};
          what = sprintf ("%s as argument %d of %d", names{v}, position, n);
          kind = checked_call (plugin, args, nout, what);
          counts.(kind) += 1;
        endfor
      endfor
    endfor
  endfor
endfor
printf ("bad-input matrix: %d calls: %d results, %d plug-in errors\n",
        counts.result + counts.error, counts.result, counts.error);

## Outputs, scratch memory and input conversions that cannot be had: the address
## space is capped just above what the process uses, after the inputs exist. Each
## call must end in the plug-in's "Out of memory." error, and the next call must work.
[status, ~] = system ("prlimit --version");
if (status != 0)
  printf ("prlimit (util-linux) not found: allocation failures skipped\n");
  exit (77);
else
  MB = 2^20;
  checker = zeros (320, 320, 320, "uint8");
  checker(2:2:end-1, 2:2:end-1, 2:2:end-1) = 1;
  column = ones (2^24, 1);
  memory_cases = {
    ## plug-in, inputs, outputs asked, margin: what cannot be had
    "nol_binary_boundary_detection", {zeros(512, 512, 512, "uint8")}, 1, 32 * MB;  # the 128 MB mask
    "sev_distance_transform_3d_dll", {zeros(400, 400, 400, "uint8")}, 1, 128 * MB; # the 512 MB map
    "sev_distance_transform_3d_dll", {checker}, 1, 256 * MB + 48 * MB;             # state and heap
    "seeded_path_map", {ones(4096, 8192), 2, 2}, 2, 64 * MB + 32 * MB;             # the 128 MB slots
    "sev_tridiagonal_Thomas", {column, column, column}, 1, 128 * MB + 64 * MB;     # d and u
    "sev_tridiagonal_Thomas", {column, column, column, column}, 1, 128 * MB + 64 * MB;  # y
    "sev_tridiagonal_Thomas", {[2 5 11], 1:2, 1:3e8}, 3, 1024 * MB;  # c, a range, as an array
  };
  clear checker column;
  for c = 1:rows (memory_cases)
    [plugin, args, nout, margin] = memory_cases{c, :};
    [err, out, capped] = call_capped (margin, plugin, args, nout);
    assert (capped, "prlimit could not cap the address space");
    clear out;
    context = sprintf ("%s, case %d, under a capped address space", plugin, c);
    assert (! isempty (err), "%s: succeeded", context);
    if (! strcmp (err.identifier, [plugin ":outOfMemory"])
        || ! strcmp (err.message, [plugin ": Out of memory."]))
      error ("%s: %s", context, describe (err));
    endif
    printf ("%s: [%s] %s\n", context, err.identifier, err.message);
    memory_cases(c, :) = {[], [], [], []};
  endfor
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  assert (nnz (nol_binary_boundary_detection (V, 1)), 26);
endif
disp ("bad-input matrix: every call answered as documented; Octave survived");
