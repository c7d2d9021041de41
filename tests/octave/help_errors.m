## [errors, file] = help_errors (name)
## The errors that the Errors section of the plug-in NAME's help file
## (<folder>/NAME.m) documents: a cell array of {identifier, message} rows, the
## identifier after "NAME:". The section's entries are its lines indented by three
## or more spaces after the "%"; an entry that starts with "NAME:<identifier>"
## begins that identifier's messages, each in double quotes, on its lines.
function [errors, file] = help_errors (name)
  file = fullfile (plugin_folder (name), [name ".m"]);
  lines = strsplit (fileread (file), "\n");
  first = find (strncmp (lines, "% Errors", 8), 1);
  assert (! isempty (first), "%s has no Errors section", file);
  errors = cell (0, 2);
  identifier = "";
  for k = first + 1:numel (lines)
    if (isempty (regexp (lines{k}, '^%\s{3}', "once")))
      if (isempty (identifier))
        continue;  # the heading's own lines
      endif
      break;
    endif
    found = regexp (lines{k}, ['^%\s+' name ':(\w+)'], "tokens", "once");
    if (! isempty (found))
      identifier = found{1};
    endif
    messages = regexp (lines{k}, '"([^"]*)"', "tokens");
    assert (isempty (messages) || ! isempty (identifier),
            "%s line %d: a message before any identifier", file, k);
    for m = messages
      errors(end+1, :) = {identifier, m{1}{1}};
    endfor
  endfor
  assert (! isempty (errors), "%s: the Errors section lists no error", file);
endfunction
