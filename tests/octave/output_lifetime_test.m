## The plug-ins' outputs outlive the plug-ins: outputs held in variables, in ans,
## in a cell and in a struct stay usable after each way a user unloads a
## plug-in (to load a rebuilt file, say), and the session exits cleanly.

addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();
names = plugin_names ();
## Patterns: each name up to its first "_" (the whole name if it has none), then *.
patterns = unique (regexprep (names, '^([^_]*_?).*$', "$1*"));
unloads = {"clear functions", "clear -f", ["clear " strjoin(names, " ")], ...
           ["clear " strjoin(patterns, " ")]};
for k = 1:numel (unloads)
  held = plugin_outputs ();
  assert (plugins_mapped ());
  in_cell = {held};
  in_struct.held = held;
  plugin_outputs ();  # into ans
  eval (unloads{k});
  assert (! plugins_mapped (), "%s left a plug-in loaded", unloads{k});
  check_plugin_outputs (ans, [unloads{k} ", in ans"]);
  check_plugin_outputs (held, unloads{k});
  check_plugin_outputs (in_cell{1}, [unloads{k} ", in a cell"]);
  check_plugin_outputs (in_struct.held, [unloads{k} ", in a struct"]);
  clear held in_cell in_struct ans;
endfor
## Outputs alive at exit, after an unload.
held = plugin_outputs ();
clear functions;
printf ("outputs of %d plug-ins used after each of: %s\n", numel (names), strjoin (unloads, ", "));
