## The refusals that each plug-in's code raises, its messages header
## (<folder>/<plug-in>_messages.hpp), are those that its two descriptions list: the
## Errors section of its help file and its table of refused calls. A refusal of the
## header that a description leaves out, or one that a description lists and no
## code raises (neither the header, nor gateway/common's shared ones, nor the two
## of any running call), fails, naming the files.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
here = fileparts (mfilename ("fullpath"));
addpath (here);

## {identifier, message} rows, and each as one string to compare.
function rows = refusal_pairs (messages)
  rows = struct2cell (messages);
  rows = vertcat (rows{:});
endfunction
function keys = keyed (rows)
  keys = strcat (rows(:, 1), " \"", rows(:, 2), "\"");
endfunction

common = canonicalize_file_name (fullfile (here, "..", "..", "gateway", "common"));
shared = [refusal_pairs(refusal_messages (fullfile (common, "spacing_messages.hpp")));
          refusal_pairs(refusal_messages (fullfile (common, "dimensions.hpp")));
          {"outOfMemory", "Out of memory."; "interrupted", "Interrupted."}];
failed = false;
for name = plugin_names ()
  header = fullfile (plugin_folder (name{1}), [name{1} "_messages.hpp"]);
  own = keyed (refusal_pairs (refusal_messages (header)));
  raised = [own; keyed(shared)];
  [documented, help_file] = help_errors (name{1});
  [rows, table] = refusal_rows (name{1});
  expected = keyed ([{rows.identifier}', {rows.message}']);
  problems = {};
  for k = find (! ismember (own, keyed (documented)))'
    problems{end+1} = sprintf ("%s raises :%s, which the Errors section of %s does not document",
                               header, own{k}, help_file);
  endfor
  for k = find (! ismember (own, expected))'
    problems{end+1} = sprintf ("%s raises :%s, which no row of %s expects", header, own{k}, table);
  endfor
  for key = setdiff (keyed (documented), raised)'
    problems{end+1} = sprintf ("%s documents :%s, which the code does not raise (%s, %s)",
                               help_file, key{1}, header, common);
  endfor
  for key = setdiff (expected, raised)'
    lines = strjoin (arrayfun (@num2str, [rows(strcmp (expected, key{1})).line], "UniformOutput", false), ", ");
    problems{end+1} = sprintf ("%s lines %s expect :%s, which the code does not raise (%s, %s)",
                               table, lines, key{1}, header, common);
  endfor
  if (isempty (problems))
    printf ("%s: the %d refusals of its code are those described\n", name{1}, numel (own));
  else
    printf ("%s:\n  %s\n", name{1}, strjoin (problems, "\n  "));
    failed = true;
  endif
endfor
if (failed)
  error ("refusal_messages:mismatch", "a description disagrees with the code (above)");
endif
