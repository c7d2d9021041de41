## [rows, table] = refusal_rows (name)
## The rows of the plug-in NAME's table of refused calls
## (<folder>/tests/refusals.txt; tests/host/refusals.hpp describes it): a struct
## array with the row's line number, outputs asked for (a number), inputs (the
## text), identifier (after "NAME:") and message; TABLE is the file's path.
function [rows, table] = refusal_rows (name)
  table = fullfile (plugin_folder (name), "tests", "refusals.txt");
  lines = strsplit (fileread (table), "\n");
  rows = struct ("line", {}, "nout", {}, "inputs", {}, "identifier", {}, "message", {});
  for number = 1:numel (lines)
    line = strtrim (lines{number});
    if (isempty (line) || line(1) == "#")
      continue;
    endif
    fields = strtrim (strsplit (line, "|"));
    if (numel (fields) != 5 && numel (fields) != 6)
      error ("refusal_rows:table", "%s line %d: not 5 or 6 fields", table, number);
    endif
    if (strcmp (fields{1}, name))
      rows(end+1) = struct ("line", number, "nout", str2double (fields{2}), "inputs", fields{3},
                            "identifier", fields{4}, "message", fields{5});
    endif
  endfor
endfunction
