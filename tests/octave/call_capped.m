## [err, out, capped] = call_capped (margin, name, args, nout)
## call_plugin (name, args, nout) with this process's address space capped
## MARGIN bytes above what it uses, so that an allocation larger than the margin
## fails at once. CAPPED is false, and the call made without a cap, where
## prlimit cannot set one.
function [err, out, capped] = call_capped (margin, name, args, nout)
  ## VmSize is in KiB whatever the page size of the processor.
  status_text = fileread ("/proc/self/status");
  in_use = sscanf (status_text(strfind (status_text, "VmSize:"):end), "VmSize: %d", 1) * 1024;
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
