function expect_refusal(name, args, nout, reason, message)
% expect_refusal(name, args, nout, reason, message)
% Fails unless the plug-in NAME, called with the inputs ARGS (a cell row) for NOUT
% outputs, raises the error NAME:REASON with MESSAGE as this host reports it.
problem = refusal_problem(name, args, nout, reason, message);
assert(isempty(problem), '%s', problem);
end
