## held = plugin_outputs ()
## Outputs of every plug-in, small and 1 x 1, for a test to keep alive across
## what may unload the plug-ins: a struct array with the output's origin (what),
## its value, and its class, size and sum as read when it was made.
function held = plugin_outputs ()
  V = zeros (5, 5, 5, "uint8");
  V(2:4, 2:4, 2:4) = 1;
  B = nol_binary_boundary_detection (V, 1);
  D = sev_distance_transform_3d_dll (V);
  [dx, dy] = seeded_path_map (magic (4), 2, 3);
  [dx1, dy1] = seeded_path_map (7, 1, 1);
  [l, d, u] = sev_tridiagonal_Thomas ([2 5 11], [1 2], [4 6]);
  x = sev_tridiagonal_Thomas (l, d, u, [4 20 45]);
  [~, d1] = sev_tridiagonal_Thomas (3, [], []);
  values = {"boundary B", B; "distance D", D; "path map dx", dx; "path map dy", dy;
            "path map 1 x 1 dx", dx1; "path map 1 x 1 dy", dy1; "tridiagonal l", l;
            "tridiagonal d", d; "tridiagonal u", u; "tridiagonal x", x;
            "tridiagonal 1 x 1 d", d1};
  held = struct ("what", values(:, 1), "value", values(:, 2));
  for k = 1:numel (held)
    held(k).class = class (held(k).value);
    held(k).size = size (held(k).value);
    held(k).sum = sum (double (held(k).value(:)));
  endfor
endfunction
