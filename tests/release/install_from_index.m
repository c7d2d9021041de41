## The Octave package as the package index's check installs it, from the release
## alone (MEX_RELEASE_DIR), in an Octave whose home is new and empty: the tarball's
## sha256 is the index entry's, pkg install puts in the version that the entry
## names, and after pkg load, pkg test and a call of each plug-in, pkg uninstall
## leaves nothing of the package in the home.
release = getenv ("MEX_RELEASE_DIR");
entry = fileread (fullfile (release, "mexplugins.yaml"));
id = regexp (entry, '\n- id: "([^"]+)"', "tokens", "once"){1};
digest = regexp (entry, '\n  sha256: "([0-9a-f]{64})"', "tokens", "once"){1};
tarball = fullfile (release, ["mexplugins-" id ".tar.gz"]);
assert (strcmp (hash ("sha256", fileread (tarball)), digest), "the tarball's sha256 is not the entry's");
home = getenv ("HOME");
assert (numel (dir (home)) == 2, "the home is not empty: %s", home);

pkg ("install", "-local", tarball);
## Packages of the system (Debian's octave-* ones) may be listed beside it.
installed = pkg ("list");
ours = installed(cellfun (@(p) strcmp (p.name, "mexplugins"), installed));
assert (numel (ours), 1);
assert (ours{1}.version, id);
assert (strncmp (ours{1}.dir, home, numel (home)), "installed outside the home: %s", ours{1}.dir);
pkg ("load", "mexplugins");
assert (! isempty (strfind (evalc ('news ("mexplugins")'), ["mexplugins " id])),
        "news mexplugins does not show this release");
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
check_plugins (home);
here = cd (home);  # where pkg test writes its log
text = evalc ('pkg ("test", "mexplugins")');
cd (here);
failed = str2double (regexp (text, '\n\s*FAIL\s+(\d+)', "tokens", "once"));
passed = str2double (regexp (text, '\n\s*PASS\s+(\d+)', "tokens", "once"));
assert (failed == 0 && passed > 0, "pkg test mexplugins:\n%s", text);
delete (fullfile (home, "fntests.log"));

pkg ("unload", "mexplugins");
pkg ("uninstall", "-local", "mexplugins");
assert (! any (cellfun (@(p) strcmp (p.name, "mexplugins"), pkg ("list"))),
        "the package is still listed after pkg uninstall");
## What pkg leaves of itself (its empty list, its folders) is no part of the package.
[status, left] = system (sprintf ("find '%s' -iname '*mexplugins*'", home));
assert (status == 0 && isempty (strtrim (left)), "left in the home:\n%s", left);
printf ("release: mexplugins %s installed from the index entry, tested, uninstalled\n", id);
