## messages = refusal_messages (file)
## The refusals that the C++ header FILE defines as constants, each
##   constexpr ... Failure kName{"identifier", "message"};
## (the message perhaps split into adjacent literals): a struct whose field kName
## is {identifier, message}. FILE is a plug-in's name, for its messages header
## <folder>/<plug-in>_messages.hpp, or a path.
function messages = refusal_messages (file)
  if (! any (file == filesep ()))
    file = fullfile (plugin_folder (file), [file "_messages.hpp"]);
  endif
  text = fileread (file);
  literals = '((?:\s*"[^"\\]*")+)';
  found = regexp (text, ['Failure\s+(k\w+)\s*\{\s*"(\w+)",' literals '\s*\}'], "tokens");
  assert (numel (found) == numel (strfind (text, "Failure k")),
          "%s: a refusal that is not {\"identifier\", \"message\"} (an escape?)", file);
  messages = struct ();
  for k = 1:numel (found)
    [name, identifier, message] = found{k}{:};
    parts = regexp (message, '"([^"]*)"', "tokens");
    messages.(name) = {identifier, [[parts{:}]{:}]};
  endfor
endfunction
