## names = plugin_names ()
## The plug-ins of the build, as a cell row: the MEX_PLUGINS environment variable
## (comma-separated) that the build gives every Octave test.
function names = plugin_names ()
  names = strsplit (getenv ("MEX_PLUGINS"), ",");
  assert (! isempty (names{1}), "MEX_PLUGINS is not set: run this test through CTest");
endfunction
