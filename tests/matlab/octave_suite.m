% The MATLAB suite of one plug-in (MEX_SUITE_PLUGIN) in GNU Octave, on the flavour
% under test (MEX_OCTAVE_DIR), as CTest runs it (tests/matlab/CMakeLists.txt). The
% address space is capped 2 GB above what Octave uses, so that an input that a
% refused call should leave alone (a lazy range, say) cannot take the machine's
% memory if it is expanded.
status_text = fileread('/proc/self/status');
in_use = sscanf(status_text(strfind(status_text, 'VmSize:'):end), 'VmSize: %d', 1) * 1024;
[status, text] = system(sprintf('prlimit --pid %d --as=%d: 2>&1', getpid(), in_use + 2 ^ 31));
assert(status == 0, 'prlimit: %s', text);
addpath(fileparts(mfilename('fullpath')));
run_suites(getenv('MEX_OCTAVE_DIR'), getenv('MEX_SUITE_PLUGIN'));
