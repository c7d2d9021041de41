## Run by pkg install: moves each help file next to its plug-in, since Octave
## shows a MEX file's help from the .m file of the same name in its folder.
function post_install (desc)
  arch = [__octave_config_info__("canonical_host_type"), "-", ...
          __octave_config_info__("api_version")];
  archdir = fullfile (desc.archprefix, arch);
  for f = dir (fullfile (archdir, "*.mex"))'
    [~, name] = fileparts (f.name);
    help_file = fullfile (desc.dir, [name ".m"]);
    if (exist (help_file, "file"))
      movefile (help_file, archdir);
    endif
  endfor
endfunction
