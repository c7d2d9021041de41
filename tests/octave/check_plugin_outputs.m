## check_plugin_outputs (held, context)
## Uses each output of plugin_outputs () as a caller would: its class, size and
## sum, an indexed write, a copy written to (which leaves the original as it
## was), and clearing it. CONTEXT names what happened since they were made.
function check_plugin_outputs (held, context)
  for k = 1:numel (held)
    what = sprintf ("%s, %s", held(k).what, context);
    value = held(k).value;
    held(k).value = [];
    assert (strcmp (class (value), held(k).class), "%s: class %s", what, class (value));
    assert (isequal (size (value), held(k).size), "%s: size changed", what);
    assert (sum (double (value(:))) == held(k).sum, "%s: sum changed", what);
    copy = value;
    copy(1) = 2;
    assert (double (copy(1)) == 2 && sum (double (value(:))) == held(k).sum,
            "%s: a write to a copy went wrong", what);
    value(end) = 1;
    assert (double (value(end)) == 1, "%s: an indexed write went wrong", what);
    clear copy value;
  endfor
endfunction
