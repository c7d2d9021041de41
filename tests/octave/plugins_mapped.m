## yes = plugins_mapped (folder)
## Whether a file of FOLDER (MEX_OCTAVE_DIR unless given) is mapped into this
## Octave process: a plug-in loaded from it and not unloaded since.
function yes = plugins_mapped (folder = getenv ("MEX_OCTAVE_DIR"))
  yes = ! isempty (strfind (fileread ("/proc/self/maps"), [folder "/"]));
endfunction
