## check_refusals (name, still_works, identifier)
## Makes every call that the plug-in NAME's table of refused calls lists
## (<folder>/tests/refusals.txt; tests/host/refusals.hpp describes it), or only
## those of the IDENTIFIER given (after "NAME:"), and fails
## unless each ends in the listed error, identifier and message (after the
## "NAME: " that Octave puts first), with the address space capped 1 GB above
## what the process uses; after each one, calls STILL_WORKS (a function handle
## that checks a good call of the plug-in).
## The inputs are made as the MATLAB suite makes them (tests/matlab/table_input.m).
function check_refusals (name, still_works, identifier = "")
  addpath (fullfile (fileparts (mfilename ("fullpath")), "..", "matlab"));
  [rows, table] = refusal_rows (name);
  if (! isempty (identifier))
    rows = rows(strcmp ({rows.identifier}, identifier));
  endif
  assert (numel (rows) > 0, "%s has no rows for %s %s", table, name, identifier);
  for row = rows
    words = strsplit (row.inputs, " ");
    args = cellfun (@table_input, words(! cellfun (@isempty, words)), "UniformOutput", false);
    ## Under a cap of 1 GB more: a refused call converts no input (a range, say).
    err = call_capped (2^30, name, args, row.nout);
    expected = [name ":" row.identifier];
    ## Octave puts the function's name before the message that the table lists.
    message = [name ": " row.message];
    if (isempty (err))
      error ("check_refusals:none", "%s line %d: succeeded, expected [%s] %s",
             table, row.line, expected, message);
    endif
    if (! strcmp (err.identifier, expected) || ! strcmp (err.message, message))
      error ("check_refusals:wrong", "%s line %d: expected [%s] %s, got [%s] %s",
             table, row.line, expected, message, err.identifier, err.message);
    endif
    still_works ();
  endfor
endfunction
