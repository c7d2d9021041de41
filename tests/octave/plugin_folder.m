## folder = plugin_folder (name)
## The source folder of the plug-in NAME: the entry of MEX_PLUGIN_FOLDERS (that the
## build gives every Octave test, comma-separated) in the place of NAME in MEX_PLUGINS.
function folder = plugin_folder (name)
  folders = strsplit (getenv ("MEX_PLUGIN_FOLDERS"), ",");
  index = find (strcmp (plugin_names (), name));
  assert (numel (index) == 1 && numel (folders) >= index,
          "MEX_PLUGIN_FOLDERS names no folder for %s: run this test through CTest", name);
  folder = folders{index};
endfunction
