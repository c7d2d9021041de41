## expect_error (fn, identifier, message)
## Calls fn (a function handle taking no arguments) and fails unless it raises
## an error with exactly this identifier and a message that ends with this text
## (Octave puts the function's name in front of a MEX error's message).
function expect_error (fn, identifier, message)
  try
    fn ();
  catch err
    if (! strcmp (err.identifier, identifier))
      error ("expect_error:identifier", "expected identifier '%s', got '%s' (%s)",
             identifier, err.identifier, err.message);
    endif
    if (numel (err.message) < numel (message)
        || ! strcmp (err.message(end-numel (message)+1:end), message))
      error ("expect_error:message", "expected message '%s', got '%s'",
             message, err.message);
    endif
    return;
  end_try_catch
  error ("expect_error:none", "expected error '%s', but the call succeeded", identifier);
endfunction
