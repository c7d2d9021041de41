## The Octave package: pkg install into a temporary prefix builds the plug-ins
## from source; after pkg load each one answers a small call and its help.
tarball = getenv ("MEX_OCTAVE_PACKAGE");
assert (exist (tarball, "file") == 2, "MEX_OCTAVE_PACKAGE does not name the package");
root = tempname ();
mkdir (root);
unwind_protect
  pkg ("prefix", fullfile (root, "share"), fullfile (root, "arch"));
  pkg ("local_list", fullfile (root, "octave_packages"));
  pkg ("install", tarball);
  pkg ("load", "mexplugins");

  addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
  check_plugins (root);
  pkg ("unload", "mexplugins");
unwind_protect_cleanup
  confirm_recursive_rmdir (false, "local");
  rmdir (root, "s");
end_unwind_protect
disp ("Octave package: installed, loaded and called");
