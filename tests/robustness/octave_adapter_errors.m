addpath (getenv ("MEX_OCTAVE_TEST_LIB")); load_plugins ();
## A refusal of the 32-bit adapter (gateway/octave_mex/api_700.cpp), here of a
## dimension beyond 2^31-1, reaches the caller with the plug-in's identifier
## "<plugin>:tooLarge", not re-raised as "<plugin>:internal": the tooLarge rows
## of every plug-in's table of refused calls.
for name = plugin_names ()
  check_refusals (name{1}, @() [], "tooLarge");
endfor
