## check_contents (folder)
## `help FOLDER` lists each of the four plug-ins on a line of its own, from the
## folder's Contents.m.
function check_contents (folder)
  text = evalc ("help (folder)");
  for name = {"nol_binary_boundary_detection", "sev_distance_transform_3d_dll", ...
              "seeded_path_map", "sev_tridiagonal_Thomas"}
    pattern = ['^\s*' name{1} '\s+- \S.*$'];
    lines = regexp (text, pattern, "match", "lineanchors", "dotexceptnewline");
    assert (numel (lines) == 1, "help %s lists %s %d times:\n%s", folder, name{1},
            numel (lines), text);
  endfor
endfunction
