addpath (getenv ("MEX_OCTAVE_TEST_LIB")); load_plugins ();
## KNOWN FAULT, reported; registered with WILL_FAIL until it is mended.
## A host error raised during a plug-in's call, here the 32-bit adapter's
## refusal of a dimension beyond 2^31-1 (gateway/octave_adapter.cpp), is an
## exception derived from std::exception in Octave: the plug-in's error runner
## (gateway/mexgate.hpp) catches it and raises it again as "<plugin>:internal",
## with the plug-in's name twice in front of the message, instead of letting
## "<plugin>:tooLarge" through.

function two_outputs (varargin)
  [dx, dy] = seeded_path_map (varargin{:});
endfunction

message = "Array dimensions exceed the 32-bit host interface.";
expect_error (@() nol_binary_boundary_detection (zeros (0, 2^31, 2, "uint8")),
              "nol_binary_boundary_detection:tooLarge", message);
expect_error (@() sev_distance_transform_3d_dll (zeros (2^31, 0, 3, "uint8")),
              "sev_distance_transform_3d_dll:tooLarge", message);
expect_error (@() two_outputs (zeros (0, 2^31), 1, 1), "seeded_path_map:tooLarge", message);
