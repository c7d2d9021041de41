## check_contents (folder)
## `help FOLDER` lists each plug-in of the build on a line of its own, from the
## folder's Contents.m (or, for "mexplugins", from mexplugins.m).
function check_contents (folder)
  text = evalc ("help (folder)");
  for name = plugin_names ()
    pattern = ['^\s*' name{1} '\s+- \S.*$'];
    lines = regexp (text, pattern, "match", "lineanchors", "dotexceptnewline");
    assert (numel (lines) == 1, "help %s lists %s %d times:\n%s", folder, name{1},
            numel (lines), text);
  endfor
endfunction
