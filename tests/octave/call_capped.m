## [err, out, capped] = call_capped (margin, name, args, nout)
## call_plugin (name, args, nout) with this process's address space capped
## MARGIN bytes above what it uses, so that an allocation larger than the margin
## fails at once. CAPPED is false, and the call made without a cap, where
## prlimit cannot set one.
function [err, out, capped] = call_capped (margin, name, args, nout)
  in_use = sscanf (fileread ("/proc/self/statm"), "%d", 1) * 4096;
  [status, ~] = system (sprintf ("prlimit --pid %d --as=%d: 2>&1", getpid (), in_use + margin));
  capped = status == 0;
  unwind_protect
    [err, out] = call_plugin (name, args, nout);
  unwind_protect_cleanup
    if (capped)
      [status, text] = system (sprintf ("prlimit --pid %d --as=unlimited: 2>&1", getpid ()));
      assert (status == 0, "prlimit: %s", text);
    endif
  end_unwind_protect
endfunction
