## load_plugins ()
## Puts the Octave builds of the plug-ins (MEX_OCTAVE_DIR) first on the path.
function load_plugins ()
  dir = getenv ("MEX_OCTAVE_DIR");
  if (isempty (dir) || ! exist (dir, "dir"))
    error ("load_plugins:dir", "MEX_OCTAVE_DIR does not name the folder of the Octave plug-ins");
  endif
  addpath (dir);
endfunction
