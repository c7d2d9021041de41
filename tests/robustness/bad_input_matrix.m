addpath (getenv ("MEX_OCTAVE_TEST_LIB")); load_plugins ();
addpath (fileparts (mfilename ("fullpath")));  # the models' shared helpers
## Every plug-in called with every kind of argument Octave has, in every position
## of 0 to 5 arguments, asking for 0 to 4 outputs, then with outputs and scratch
## memory that cannot be had. Each call must give what the plug-in's help text
## documents for it: its result (class, size, and what the values must satisfy)
## or its own error, identifier and message (more outputs than a call form has
## included). The process must survive all of it.
##
## What each plug-in documents is its model, the struct that
## <folder>/tests/<plug-in>_bad_input.m returns:
##   model.base (n)               valid arguments for a call of n (0 to 5), into which
##                                the matrix puts the bad ones
##   [expected, outputs] = model.expect (args, nout)
##                                the documented error {mnemonic, message} ({} for a
##                                result) and how many outputs the call form sets
##   model.check (args, out)      fails unless the outputs of a call that succeeded
##                                are what the help text says
##   model.memory_cases ()        calls whose memory cannot be had: rows of inputs,
##                                outputs asked for, and the address space left them
##   model.copy_cases ()          calls whose outputs have room once but not twice,
##                                as the .mex flavour needs them (Octave copies them
##                                on return): rows as above, and whether the .mex
##                                flavour refuses them (mex_copies_output; the .oct
##                                flavour never does)

function ok = ends_with (text, suffix)
  ok = numel (text) >= numel (suffix) && strcmp (text(end-numel (suffix)+1:end), suffix);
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

## One call, checked; returns what it gave: "result" or "error".
function kind = checked_call (model, plugin, args, nout, what)
  [expected, outputs] = model.expect (args, nout);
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
      model.check (args, out);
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
models = cell (size (plugins));
for p = 1:numel (plugins)
  addpath (fullfile (plugin_folder (plugins{p}), "tests"));
  models{p} = feval ([plugins{p} "_bad_input"]);
endfor
[names, values] = catalogue ();
counts = struct ("result", 0, "error", 0);
for p = 1:numel (plugins)
  [plugin, model] = deal (plugins{p}, models{p});
  for n = 0:5
    for nout = 0:4
      kind = checked_call (model, plugin, model.base (n), nout, sprintf ("%d valid arguments", n));
      counts.(kind) += 1;
      for position = 1:n
        for v = 1:numel (values)
          args = model.base (n);
          args{position} = values{v};
          what = sprintf ("%s as argument %d of %d", names{v}, position, n);
          kind = checked_call (model, plugin, args, nout, what);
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
  for p = 1:numel (plugins)
    [plugin, model] = deal (plugins{p}, models{p});
    cases = model.memory_cases ();
    for c = 1:rows (cases)
      [args, nout, margin] = cases{c, :};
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
      cases(c, :) = {[], [], []};
      ## The next call works.
      checked_call (model, plugin, model.base (numel (args)), nout, "valid arguments after it");
    endfor
  endfor
  ## Room for the outputs once but not twice: the .oct flavour gives the result;
  ## the .mex flavour refuses before the work, with the plug-in's own error,
  ## rather than end in Octave's error as Octave copies the outputs.
  flavour = getenv ("MEX_OCTAVE_EXT");
  for p = 1:numel (plugins)
    [plugin, model] = deal (plugins{p}, models{p});
    cases = model.copy_cases ();
    for c = 1:rows (cases)
      [args, nout, margin, mex_refuses] = cases{c, :};
      [err, out] = call_capped (margin, plugin, args, nout);
      context = sprintf ("%s, copy case %d, under a capped address space (%s)", plugin, c, flavour);
      if (mex_refuses && strcmp (flavour, ".mex"))
        if (isempty (err) || ! strcmp (err.identifier, [plugin ":outOfMemory"]))
          error ("%s: documented [%s:outOfMemory], got %s", context, plugin, describe (err));
        endif
      elseif (! isempty (err))
        error ("%s: documented to succeed, raised %s", context, describe (err));
      else
        model.check (args, out);
      endif
      printf ("%s: %s\n", context, describe (err));
      clear out;
      cases(c, :) = {[], [], [], []};
    endfor
  endfor
endif
disp ("bad-input matrix: every call answered as documented; Octave survived");
