## check_plugins (folder, ext)
## Each plug-in of the build resolves to a file of extension EXT (".oct" unless
## given) in FOLDER (a pattern matched against `which`), runs the examples of its
## help text and passes its own self-tests (the %! blocks of its help file).
function check_plugins (folder, ext = ".oct")
  for name = plugin_names ()
    file = which (name{1});
    assert (! isempty (regexp (file, ['^' regexptranslate("escape", folder) '.*' regexptranslate("escape", ext) '$'], "once")),
            "%s resolves to %s", name{1}, file);
    run_help_examples (name{1});
    [passed, total] = test (name{1}, "quiet", stdout);
    assert (total > 0 && passed == total, "%s passed %d of its %d self-tests", name{1},
            passed, total);
  endfor
endfunction
