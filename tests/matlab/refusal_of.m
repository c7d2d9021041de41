function err = refusal_of(name, args, nout)
% err = refusal_of(name, args, nout)
% Calls the plug-in NAME with the inputs ARGS (a cell row), asking for NOUT
% outputs, and returns the error that it raised: [] when the call succeeded.
err = [];
out = cell(1, nout);
try
  if nout == 0
    feval(name, args{:});
  else
    [out{1:nout}] = feval(name, args{:});
  end
catch caught
  err = caught;
end
end
