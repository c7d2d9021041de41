function rows = refusal_table(table, name)
% rows = refusal_table(table, name)
% The rows of the table of refused calls in the file TABLE (a plug-in's
% refusals.txt; tests/host/refusals.hpp describes the columns) for the plug-in
% NAME: a struct array with each row's line number, outputs asked for (a number),
% inputs (the text), identifier (after 'NAME:') and message. Fails naming every
% line that is no row of 5 or 6 fields for NAME.
lines = strsplit(fileread(table), sprintf('\n'), 'CollapseDelimiters', false);
rows = struct('line', {}, 'nout', {}, 'inputs', {}, 'identifier', {}, 'message', {});
problems = {};
for number = 1:numel(lines)
  fields = strtrim(strsplit(lines{number}, '|'));
  % Blank lines, and comments: lines that start with the table's comment mark, char(35).
  if isempty(fields{1}) || fields{1}(1) == char(35)
    continue;
  end
  if numel(fields) < 5 || numel(fields) > 6 || ~strcmp(fields{1}, name)
    problems{end + 1} = sprintf('%s line %d: not a row of 5 or 6 fields for %s', table, ...
                                number, name);
    continue;
  end
  rows(end + 1) = struct('line', number, 'nout', str2double(fields{2}), 'inputs', fields{3}, ...
                         'identifier', fields{4}, 'message', fields{5});
end
assert(isempty(problems), '%s', sprintf('%s\n', problems{:}));
end
