## check_plugins (folder, ext)
## One small call of each plug-in, and the examples of its help text, with every
## plug-in resolving to a file of extension EXT (".oct" unless given) in FOLDER
## (a pattern matched against `which`).
function check_plugins (folder, ext = ".oct")
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  assert (nnz (nol_binary_boundary_detection (V, 1)), 26);
  S = zeros (5, 5, 5, "uint8");
  S(3, 3, 3) = 1;
  D = sev_distance_transform_3d_dll (S);
  assert (D(3, 3, 2), 1);
  [dx, dy] = seeded_path_map (ones (3), 2, 2);
  assert (double (dx), [1 0 -1; 1 0 -1; 1 0 -1]);
  assert (double (dy), [1 1 1; 0 0 0; -1 -1 -1]);
  [l, d, u] = sev_tridiagonal_Thomas ([2 5 11], [1 2], [4 6]);
  assert (sev_tridiagonal_Thomas (l, d, u, [4 20 45]), [1; 2; 3]);

  for name = plugin_names ()
    file = which (name{1});
    assert (! isempty (regexp (file, ['^' regexptranslate("escape", folder) '.*' regexptranslate("escape", ext) '$'], "once")),
            "%s resolves to %s", name{1}, file);
    run_help_examples (name{1});
  endfor
endfunction
