function assert_outputs(name, args, expected)
% assert_outputs(name, args, expected)
% Fails unless the plug-in NAME, called with the inputs ARGS (a cell row), gives
% the outputs EXPECTED (a cell row), each of the same class, size and values.
got = cell(size(expected));
[got{:}] = feval(name, args{:});
for k = 1:numel(expected)
  assert(isa(got{k}, class(expected{k})) && isequal(got{k}, expected{k}), ...
         '%s: output %d is not the %s array of size %s expected', name, k, ...
         class(expected{k}), mat2str(size(expected{k})));
end
end
