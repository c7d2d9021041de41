function problem = refusal_problem(name, args, nout, reason, message)
% problem = refusal_problem(name, args, nout, reason, message)
% What is wrong with the refusal of a call of the plug-in NAME with the inputs ARGS
% (a cell row) for NOUT outputs, which must raise NAME:REASON with MESSAGE as this
% host reports it: '' when it is right.
identifier = [name ':' reason];
expected = host_message(name, message);
err = refusal_of(name, args, nout);
problem = '';
if isempty(err)
  problem = sprintf('succeeded, expected [%s] %s', identifier, expected);
elseif ~strcmp(err.identifier, identifier) || ~strcmp(err.message, expected)
  problem = sprintf('expected [%s] %s, got [%s] %s', identifier, expected, ...
                    err.identifier, err.message);
end
end
