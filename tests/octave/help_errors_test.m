## Each plug-in's help file documents exactly the errors that its table of refused
## calls makes it raise, and the two that any call may end in while it runs: an
## identifier or a message in one and not in the other fails, naming both files.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
## Raised by the host face (gateway/common) while a call runs, so no refused call
## shows them: the out-of-memory and interrupt tests check them.
while_running = {"outOfMemory", "Out of memory."; "interrupted", "Interrupted."};
for name = plugin_names ()
  [documented, help_file] = help_errors (name{1});
  [rows, table] = refusal_rows (name{1});
  raised = [{rows.identifier}', {rows.message}'; while_running];
  key = @(pairs) strcat (pairs(:, 1), " \"", pairs(:, 2), "\"");
  [undocumented, where] = setdiff (key (raised), key (documented));
  unrefused = setdiff (key (documented), key (raised));
  problems = {};
  for k = 1:numel (undocumented)
    origin = table;
    if (where(k) <= numel (rows))
      origin = sprintf ("%s line %d", table, rows(where(k)).line);
    endif
    problems{end+1} = sprintf ("%s raises :%s, which the Errors section of %s does not document",
                               origin, undocumented{k}, help_file);
  endfor
  for k = 1:numel (unrefused)
    problems{end+1} = sprintf ("%s documents :%s, which no row of %s raises (nor the host face)",
                               help_file, unrefused{k}, table);
  endfor
  if (! isempty (problems))
    error ("help_errors:mismatch", "%s:\n  %s", name{1}, strjoin (problems, "\n  "));
  endif
  printf ("%s: the %d documented errors are those raised\n", name{1}, numel (unique (key (documented))));
endfor
