// The host's answer to "has the user interrupted this call?", for the entry
// points to hand to their kernels, and what the host does with a call that
// stopped at that answer. Free of host types, so that the Octave flavours can
// define them. One definition per flavour of a plug-in:
//   gateway/matlab/matlab_hooks.cpp        hosts that offer MATLAB's utIsInterruptPending
//   gateway/octave_mex/octave_mex_api.cpp  GNU Octave, .mex
//   gateway/octave_oct/oct_values.cpp      GNU Octave, .oct
#ifndef MEXGATE_HOST_INTERRUPT_HPP
#define MEXGATE_HOST_INTERRUPT_HPP

#include "interrupt_poll.hpp"

namespace mexgate {

// The host's interrupt query, or null when the host offers none. Looked up at
// each call: plug-ins keep nothing between calls.
InterruptQuery host_interrupt_query();

// Called by run() once a kernel has stopped at the user's request and nothing
// that owns memory is alive. A host whose interrupt is its own kind of ending
// (GNU Octave's, which try/catch does not catch) ends the call with it, now or
// once the call's memory is released; the others return, and the call ends
// with the error "<plugin>:interrupted".
void host_end_interrupted();

}  // namespace mexgate

#endif
