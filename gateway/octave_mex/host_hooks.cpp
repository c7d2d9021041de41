// The hooks of GNU Octave's .mex flavour (host_hooks.hpp): its interrupt query is
// Octave's flag, as in the .oct flavour (gateway/common/octave_interrupt.cpp);
// errors are Octave's mexErrMsgIdAndTxt. This file includes Octave's header, never ours.
#include "host_hooks.hpp"

#include <mex.h>

#include "octave_interrupt.hpp"

// Octave releases the call's mxMalloc and mxCalloc blocks itself, whichever way
// the call ends.
void mexgate::host_raise(const PendingError& error) {
    if (error.interrupted) end_with_pending_octave_interrupt();
    mexErrMsgIdAndTxt(error.identifier, "%s", error.message);
}
