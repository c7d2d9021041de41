addpath (getenv ("MEX_OCTAVE_TEST_LIB")); load_plugins ();
## A refusal of the 32-bit adapter (gateway/octave_mex/octave_mex_api.cpp), here of a
## dimension beyond 2^31-1, reaches the caller with the plug-in's identifier
## "<plugin>:tooLarge", not re-raised as "<plugin>:internal".

function two_outputs (varargin)
  [dx, dy] = seeded_path_map (varargin{:});
endfunction

message = "Array dimensions exceed the 32-bit host interface.";
expect_error (@() nol_binary_boundary_detection (zeros (0, 2^31, 2, "uint8")),
              "nol_binary_boundary_detection:tooLarge", message);
expect_error (@() sev_distance_transform_3d_dll (zeros (2^31, 0, 3, "uint8")),
              "sev_distance_transform_3d_dll:tooLarge", message);
expect_error (@() two_outputs (zeros (0, 2^31), 1, 1), "seeded_path_map:tooLarge", message);
