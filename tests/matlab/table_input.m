function [value, left_out] = table_input(word)
% [value, left_out] = table_input(word)
% The input that a word of a table of refused calls stands for
% (tests/host/refusals.hpp): a number is a double scalar, [A,B,...] a row of
% them, CLASS[DIMS] an array of
% zeros of that class (DIMS like 5x5x5), range[N] the row 1:N, eye[N] eye(N),
% sparse, complex, char, logical, cell and struct arrays of those sizes, and
% function_handle[1x1] a handle. Octave keeps ranges and identity matrices lazy;
% MATLAB stores them in full, so in MATLAB one of more than 256 MB is not made:
% LEFT_OUT then says why, and VALUE is [].
left_out = '';
value = [];
row = regexp(word, '^\[([^\]]*)\]$', 'tokens', 'once');
if ~isempty(row)
  value = str2double(strsplit(row{1}, ','));
  return;
end
parts = regexp(word, '^(\w+)\[([0-9x]+)\]$', 'tokens', 'once');
if isempty(parts)
  value = str2double(word);
  assert(~isnan(value) || strcmpi(word, 'NaN'), 'not a number or an array: %s', word);
  return;
end
dims = str2double(strsplit(parts{2}, 'x'));
full_bytes = 8 * prod(dims);
if strcmp(parts{1}, 'eye')
  full_bytes = 8 * dims(1) ^ 2;
end
if any(strcmp(parts{1}, {'range', 'eye'})) && full_bytes > 2 ^ 28 ...
    && ~exist('OCTAVE_VERSION', 'builtin')
  left_out = sprintf('%s would take %.3g GB in MATLAB, which stores it in full', ...
                     word, full_bytes / 1e9);
  return;
end
switch parts{1}
  case 'cell'
    value = cell(dims);
  case 'struct'
    value = repmat(struct(), dims);
  case 'function_handle'
    assert(isequal(dims, [1 1]), 'a function handle is 1x1');
    value = @sin;
  case 'range'
    value = 1:dims;
  case 'eye'
    value = eye(dims);
  case 'sparse'
    value = sparse(dims(1), dims(2));
  case 'complex'
    value = complex(zeros(dims), 0);
  case 'char'
    value = repmat(char(0), dims);
  case 'logical'
    value = false(dims);
  otherwise
    value = zeros(dims, parts{1});
end
end
