## run_help_examples (name)
## Runs each example of the help text of NAME as a user would paste it into
## Octave: the lines after the "Example" (or "Examples") heading of `help NAME`,
## to the end of the text, one example per paragraph. Fails on an error or a
## warning, naming the example; prints nothing.
function run_help_examples (name)
  lines = strsplit (get_help_text (name), "\n");
  heading = find (! cellfun (@isempty, regexp (lines, '^\s*Examples?\s*$', "once")), 1);
  assert (! isempty (heading), "the help of %s has no Example section", name);
  examples = paragraphs (lines(heading+1:end));
  assert (! isempty (examples), "the Example section of %s is empty", name);
  for k = 1:numel (examples)
    lastwarn ("");
    try
      run_example (examples{k});
    catch err
      error ("run_help_examples:failed", "example %d of %s failed: %s\n%s", k, name,
             err.message, examples{k});
    end_try_catch
    [msg, id] = lastwarn ();
    assert (isempty (msg), "example %d of %s warned (%s): %s", k, name, id, msg);
  endfor
endfunction

## Runs in a workspace of its own, its output swallowed.
function run_example (code)
  evalc (code);
endfunction

## The runs of non-blank lines, each joined into one block of code.
function blocks = paragraphs (lines)
  blocks = {};
  current = {};
  for k = 1:numel (lines) + 1
    if (k > numel (lines) || isempty (strtrim (lines{k})))
      if (! isempty (current))
        blocks{end+1} = strjoin (current, "\n");
        current = {};
      endif
    else
      current{end+1} = lines{k};
    endif
  endfor
endfunction
