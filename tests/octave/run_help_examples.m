## checked = run_help_examples (name)
## Runs each example of the help text of NAME as a user would paste it into
## Octave: the lines after the "Example" (or "Examples") heading of `help NAME`,
## to the end of the text, one example per paragraph. A comment that states a
## result, "% EXPR is VALUE" or "% EXPR = VALUE" (several joined by commas), is
## checked once the lines up to it have run: EXPR must equal VALUE, in size and to
## the last decimal that VALUE gives. Fails on an error, a warning or a result that
## does not hold, naming the example, and when the examples state no result at
## all; prints nothing. CHECKED is the number of results checked.
function checked = run_help_examples (name)
  lines = strsplit (get_help_text (name), "\n");
  heading = find (! cellfun (@isempty, regexp (lines, '^\s*Examples?\s*$', "once")), 1);
  assert (! isempty (heading), "the help of %s has no Example section", name);
  examples = paragraphs (lines(heading+1:end));
  assert (! isempty (examples), "the Example section of %s is empty", name);
  checked = 0;
  for k = 1:numel (examples)
    lastwarn ("");
    try
      checked += run_example (examples{k});
    catch err
      error ("run_help_examples:failed", "example %d of %s failed: %s\n%s", k, name,
             err.message, strjoin (examples{k}, "\n"));
    end_try_catch
    [msg, id] = lastwarn ();
    assert (isempty (msg), "example %d of %s warned (%s): %s", k, name, id, msg);
  endfor
  assert (checked > 0, "the examples of %s state no result to check", name);
endfunction

## Runs the lines of one example in a workspace of its own, its output swallowed,
## checking each stated result after the lines up to it. Its own variables have
## names that no example uses.
function __n__ = run_example (__lines__)
  __n__ = 0;
  __from__ = 1;
  for __k__ = 1:numel (__lines__) + 1
    __claims__ = {};
    if (__k__ <= numel (__lines__))
      __claims__ = stated_results (__lines__{__k__});
    endif
    if (isempty (__claims__) && __k__ <= numel (__lines__))
      continue;
    endif
    evalc (strjoin (__lines__(__from__:min (__k__, end)), "\n"));
    __from__ = __k__ + 1;
    for __c__ = 1:numel (__claims__)
      __got__ = eval (__claims__{__c__}.expr);
      __want__ = eval (__claims__{__c__}.value);
      if (! holds (__got__, __want__, __claims__{__c__}.value))
        error ("'%s' is %s, not %s", __claims__{__c__}.expr, mat2str (double (__got__), 6),
               __claims__{__c__}.value);
      endif
      __n__ += 1;
    endfor
  endfor
endfunction

## The results that the comment of a line states: each {expr, value}.
function claims = stated_results (line)
  percent = find (line == "%", 1);
  claims = {};
  if (isempty (percent))
    return;
  endif
  found = regexp (line(percent+1:end),
                  '(?<expr>[A-Za-z]\w*(\s*\([^()]*\))?)\s+(is|=)\s+(?<value>\[[^\]]*\]|[-+]?\d+(\.\d+)?)',
                  "names");
  claims = num2cell (found);
endfunction

## Whether got equals want in size, exactly where text gives whole numbers, else
## to half a unit of the last decimal that it gives.
function ok = holds (got, want, text)
  decimals = regexp (text, '\.(\d+)', "tokens");
  tolerance = 0;
  if (! isempty (decimals))
    tolerance = 0.5 * 10 ^ -max (cellfun (@(d) numel (d{1}), decimals));
  endif
  ok = isequal (size (got), size (want)) && all (abs (double (got(:)) - want(:)) <= tolerance);
endfunction

## The runs of non-blank lines, each a cell array of its lines.
function blocks = paragraphs (lines)
  blocks = {};
  current = {};
  for k = 1:numel (lines) + 1
    if (k > numel (lines) || isempty (strtrim (lines{k})))
      if (! isempty (current))
        blocks{end+1} = current;
        current = {};
      endif
    else
      current{end+1} = lines{k};
    endif
  endfor
endfunction
