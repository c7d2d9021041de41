## held = plugin_outputs ()
## Outputs of every plug-in of the build, small and 1 x 1, for a test to keep
## alive across what may unload the plug-ins: a struct array with the output's
## origin (what), its value, and its class, size and sum as read when it was
## made. Each plug-in's come from <folder>/tests/<plug-in>_outputs.m.
function held = plugin_outputs ()
  values = cell (0, 2);
  for name = plugin_names ()
    addpath (fullfile (plugin_folder (name{1}), "tests"));
    values = [values; feval([name{1} "_outputs"])];
  endfor
  held = struct ("what", values(:, 1), "value", values(:, 2));
  for k = 1:numel (held)
    held(k).class = class (held(k).value);
    held(k).size = size (held(k).value);
    held(k).sum = sum (double (held(k).value(:)));
  endfor
endfunction
