function check_refusal_table(name, still_works)
% check_refusal_table(name, still_works)
% Makes every call of the table of refused calls of the plug-in NAME (refusals.txt
% beside its suite, NAME_suite.m; tests/host/refusals.hpp describes the columns)
% and fails unless each one raises the error of its row, identifier and message,
% naming every row that does not. After each call it calls STILL_WORKS, a function
% handle that checks a good call. Rows that MATLAB cannot make the inputs of
% (table_input) are left out there, each named.
table = fullfile(fileparts(which([name '_suite'])), 'refusals.txt');
problems = {};
checked = 0;
left_out = 0;
for row = refusal_table(table, name)
  where = sprintf('%s line %d', table, row.line);
  [args, why] = row_inputs(row.inputs);
  if ~isempty(why)
    fprintf('%s: left out in MATLAB: %s\n', where, why);
    left_out = left_out + 1;
    continue;
  end
  problem = refusal_problem(name, args, row.nout, row.identifier, row.message);
  if ~isempty(problem)
    problems{end + 1} = sprintf('%s: %s', where, problem);
  end
  still_works();
  checked = checked + 1;
end
assert(isempty(problems), '%s', sprintf('%s\n', problems{:}));
assert(checked > 0, '%s has no rows for %s', table, name);
fprintf('%s: %d refused calls as %s lists them (%d left out)\n', name, checked, table, ...
        left_out);
end

% The inputs of a row (its words, split at spaces), and why they cannot be made
% here ('' when they can).
function [args, why] = row_inputs(text)
words = strsplit(text, ' ');
words = words(~cellfun(@isempty, words));
args = cell(1, numel(words));
why = '';
for k = 1:numel(words)
  [args{k}, why] = table_input(words{k});
  if ~isempty(why)
    return;
  end
end
end
