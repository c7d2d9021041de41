## [err, out] = call_plugin (name, args, nout)
## Calls the plug-in NAME with the cell array ARGS as its inputs, asking for NOUT
## (0 to 4) outputs, and returns the error it raised (or []) and its outputs; with
## NOUT 0, the value that it left in ans, if any.
function [err, out] = call_plugin (name, args, nout)
  err = [];
  out = {};
  ## Named outputs, as a caller writes them: [out{:}] = ... would take an
  ## output left unset without an error.
  try
    switch (nout)
      case 0
        feval (name, args{:});
        if (exist ("ans", "var"))
          out = {ans};
        endif
      case 1
        o1 = feval (name, args{:});
        out = {o1};
      case 2
        [o1, o2] = feval (name, args{:});
        out = {o1, o2};
      case 3
        [o1, o2, o3] = feval (name, args{:});
        out = {o1, o2, o3};
      case 4
        [o1, o2, o3, o4] = feval (name, args{:});
        out = {o1, o2, o3, o4};
    endswitch
  catch e
    err = e;
  end_try_catch
endfunction
