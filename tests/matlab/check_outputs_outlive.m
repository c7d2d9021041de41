function check_outputs_outlive(name, args, nout)
% check_outputs_outlive(name, args, nout)
% The NOUT outputs of the plug-in NAME called with the inputs ARGS (a cell row)
% stay usable after the plug-in is unloaded: by clear mex (MATLAB unloads every
% MEX file; Octave does not), then by clear functions (both hosts). After each,
% the held outputs equal those of a new call (a freed output would not), and they
% can still be written.
held = cell(1, nout);
[held{:}] = feval(name, args{:});
unloads = {'mex', 'functions'};
for k = 1:numel(unloads)
  clear(unloads{k});
  again = cell(1, nout);
  [again{:}] = feval(name, args{:});
  assert(isequal(held, again), '%s: its outputs changed after clear %s', name, unloads{k});
end
for k = 1:nout
  if ~isempty(held{k})
    held{k}(end) = again{k}(1);
    assert(isequal(held{k}(end), again{k}(1)), '%s: output %d cannot be written', name, k);
  end
end
end
