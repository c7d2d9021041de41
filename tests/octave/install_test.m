## The installed folder (cmake --install): one addpath gives every plug-in
## with its help.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
folder = getenv ("MEX_INSTALLED_DIR");
assert (exist (folder, "dir") == 7, "MEX_INSTALLED_DIR does not name the installed folder");
addpath (folder);
check_plugins (folder);
check_contents (folder);
## Contents.m's own self-test: every plug-in of the build listed and installed.
[passed, total] = test (fullfile (folder, "Contents.m"), "quiet", stdout);
assert (total == 1 && passed == 1, "Contents.m passed %d of %d self-tests", passed, total);
disp ("Installed folder: every plug-in answers");
