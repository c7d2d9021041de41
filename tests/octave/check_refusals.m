## check_refusals (name, still_works)
## Makes every call of the plug-in NAME listed in tests/refusals.txt and fails
## unless each ends in the listed error, identifier and message (after the
## "NAME: " that Octave puts first), with the address space capped 1 GB above
## what the process uses; after each one, calls STILL_WORKS (a function handle
## that checks a good call of the plug-in).
function check_refusals (name, still_works)
  table = fullfile (fileparts (mfilename ("fullpath")), "..", "refusals.txt");
  lines = strsplit (fileread (table), "\n");
  rows = 0;
  for number = 1:numel (lines)
    line = strtrim (lines{number});
    if (isempty (line) || line(1) == "#")
      continue;
    endif
    fields = strtrim (strsplit (line, "|"));
    if (numel (fields) != 5)
      error ("check_refusals:table", "refusals.txt line %d: not 5 fields", number);
    endif
    if (! strcmp (fields{1}, name))
      continue;
    endif
    rows += 1;
    words = strsplit (fields{3}, " ");
    args = cellfun (@make_input, words(! cellfun (@isempty, words)), "UniformOutput", false);
    ## Under a cap of 1 GB more: a refused call converts no input (a range, say).
    err = call_capped (2^30, name, args, str2double (fields{2}));
    identifier = [name ":" fields{4}];
    ## Octave puts the function's name before the message that the table lists.
    message = [name ": " fields{5}];
    if (isempty (err))
      error ("check_refusals:none", "refusals.txt line %d: succeeded, expected [%s] %s",
             number, identifier, message);
    endif
    if (! strcmp (err.identifier, identifier) || ! strcmp (err.message, message))
      error ("check_refusals:wrong", "refusals.txt line %d: expected [%s] %s, got [%s] %s",
             number, identifier, message, err.identifier, err.message);
    endif
    still_works ();
  endfor
  assert (rows > 0, "refusals.txt has no rows for %s", name);
endfunction

## A number is a double scalar; CLASS[DIMS] an array of zeros (DIMS: 5x5x5).
function a = make_input (word)
  parts = regexp (word, '^(\w+)\[([\dx]+)\]$', "tokens", "once");
  if (isempty (parts))
    a = str2double (word);
    if (isnan (a) && ! strcmpi (word, "NaN"))
      error ("check_refusals:table", "refusals.txt: not a number or an array: %s", word);
    endif
    return;
  endif
  dims = str2double (strsplit (parts{2}, "x"));
  switch (parts{1})
    case "cell"
      a = cell (dims);
    case "range"
      a = 1:dims;
    case "eye"
      a = eye (dims);
    case "sparse"
      a = sparse (dims(1), dims(2));
    case "complex"
      a = complex (zeros (dims), 0);
    case "char"
      a = repmat (char (0), dims);
    case "logical"
      a = false (dims);
    otherwise
      a = zeros (dims, parts{1});
  endswitch
endfunction
