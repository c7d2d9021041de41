## The installed folder (cmake --install): one addpath gives every plug-in
## with its help, and `help mexplugins` lists them.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
folder = getenv ("MEX_INSTALLED_DIR");
assert (exist (folder, "dir") == 7, "MEX_INSTALLED_DIR does not name the installed folder");
addpath (folder);
check_plugins (folder);
check_contents (folder);
check_contents ("mexplugins");
## The self-tests of both listings: every plug-in of the build listed and installed.
for listing = {"Contents.m", "mexplugins.m"}
  [passed, total] = test (fullfile (folder, listing{1}), "quiet", stdout);
  assert (total == 1 && passed == 1, "%s passed %d of %d self-tests", listing{1}, passed, total);
endfor
disp ("Installed folder: every plug-in answers");
