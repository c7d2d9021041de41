## The Octave package: pkg install into a temporary prefix, with lists of its own,
## builds the plug-ins from source; pkg list and pkg describe read it as a user
## would; after pkg load each plug-in answers a small call and its help; pkg test
## runs every plug-in's self-tests without a failure; outputs of the plug-ins
## stay usable after pkg unload and after an upgrade to a next version in the
## same session; pkg uninstall removes it.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
tarball = getenv ("MEX_OCTAVE_PACKAGE");
assert (exist (tarball, "file") == 2, "MEX_OCTAVE_PACKAGE does not name the package");
version = regexp (tarball, 'mexplugins-([\d.]+)\.tar\.gz$', "tokens", "once"){1};
root = tempname ();
mkdir (root);
unwind_protect
  ## Run as root, pkg installs globally by default: -local and a global list of
  ## our own keep the system's lists untouched.
  pkg ("prefix", fullfile (root, "share"), fullfile (root, "arch"));
  pkg ("local_list", fullfile (root, "octave_packages"));
  pkg ("global_list", fullfile (root, "global_packages"));
  pkg ("install", "-local", tarball);

  [local_packages, global_packages] = pkg ("list");
  assert (isempty (global_packages), "the package went into the global list");
  assert (numel (local_packages), 1);
  assert (local_packages{1}.name, "mexplugins");
  assert (local_packages{1}.version, version);

  desc = pkg ("describe", "mexplugins");
  assert (desc{1}.name, "mexplugins");
  assert (desc{1}.depends{1}.package, "octave");
  assert (isempty (strfind (desc{1}.description, "  ")), "the description has double spaces");
  text = evalc ('pkg ("describe", "-verbose", "mexplugins")');
  for field = {"Package name:", "Version:", "Short description:", "Depends on:", "Status:"}
    assert (! isempty (strfind (text, field{1})), "pkg describe shows no '%s'", field{1});
  endfor
  ## The license: its name in DESCRIPTION, the project's LICENSE as COPYING.
  packinfo = fullfile (local_packages{1}.dir, "packinfo");
  assert (! isempty (regexp (fileread (fullfile (packinfo, "DESCRIPTION")),
                             '^License: BSD-3-Clause$', "lineanchors", "once")));
  license = fullfile (getenv ("MEX_OCTAVE_TEST_LIB"), "..", "..", "LICENSE");
  assert (strcmp (fileread (fullfile (packinfo, "COPYING")), fileread (license)),
          "the package's COPYING differs from LICENSE");

  ## Each plug-in under its own category (from the package's INDEX), in the
  ## build's order.
  names = plugin_names ();
  categories = strsplit (getenv ("MEX_PLUGIN_CATEGORIES"), ",");
  listing = "";
  for category = unique (categories, "stable")
    listing = [listing category{1} "\n" sprintf("\t%s\n", names{strcmp (categories, category{1})})];
  endfor
  assert (! isempty (strfind (text, listing)), "pkg describe -verbose lists:\n%s\nnot\n%s",
          text, listing);

  pkg ("load", "mexplugins");
  check_plugins (root);
  check_contents (["mexplugins-" version]);  # the package folder, on the path after pkg load
  check_contents ("mexplugins");             # what the README and the archives' README.txt teach
  ## Outputs outlive the unloaded package.
  held = plugin_outputs ();
  pkg ("unload", "mexplugins");
  clear functions;
  assert (! plugins_mapped (root), "a plug-in is still loaded after pkg unload, clear functions");
  check_plugin_outputs (held, "after pkg unload, clear functions");

  ## The plug-ins' self-tests, as a user checks an installation.
  functions = [cellfun(@(category) category.functions, desc{1}.provides, "UniformOutput", false){:}];
  here = cd (root);  # where pkg test writes its log
  text = evalc ('pkg ("test", "mexplugins")');
  cd (here);
  passed = str2double (regexp (text, '\n\s*PASS\s+(\d+)', "tokens", "once"));
  failed = str2double (regexp (text, '\n\s*FAIL\s+(\d+)', "tokens", "once"));
  assert (failed == 0 && passed >= 3 * numel (functions),
          "pkg test mexplugins:\n%s", text);
  assert (isempty (regexp (text, '[1-9]\d* \(of \d+\) \S+ files have no tests', "once")),
          "pkg test mexplugins:\n%s", text);

  ## An upgrade in the same session, while outputs of the old version are alive.
  pkg ("load", "mexplugins");
  held = plugin_outputs ();
  [next, next_version] = next_version_package (tarball, version, root);
  pkg ("uninstall", "-local", "mexplugins");
  pkg ("install", "-local", next);
  pkg ("load", "mexplugins");
  assert (pkg ("list"){1}.version, next_version);
  check_plugins (root);
  check_plugin_outputs (held, "after an upgrade of the package");
  clear held;

  pkg ("uninstall", "-local", "mexplugins");
  assert (isempty (pkg ("list")), "the package is still listed after pkg uninstall");
unwind_protect_cleanup
  confirm_recursive_rmdir (false, "local");
  rmdir (root, "s");
end_unwind_protect
disp ("Octave package: installed, listed, described, loaded and called");
