// What each flavour of a plug-in defines for the entry points' error runner
// (gateway.hpp): the host's answer to "has the user interrupted this call?", which
// the entry points hand to their kernels, and the host's way of ending a call with
// an error. They name no host type, so that the Octave flavours can define them.
// One definition per flavour:
//   gateway/matlab/host_hooks.cpp       MATLAB and the test host
//   gateway/octave_mex/host_hooks.cpp   GNU Octave, .mex
//   gateway/octave_oct/host_hooks.cpp   GNU Octave, .oct
// (both Octave flavours ask Octave's interrupt flag: octave_common/octave_interrupt.cpp)
#ifndef GATEWAY_HOST_HOOKS_HPP
#define GATEWAY_HOST_HOOKS_HPP

#include "interrupt_poll.hpp"

struct mxArray_tag;  // a host's array, opaque here

namespace gateway {

// The host's interrupt query, or null when the host offers none. Looked up at
// each call: plug-ins keep nothing between calls.
base::InterruptQuery host_interrupt_query();

// The error that a call ends with, copied out of the exception that carried it.
struct PendingError {
    char identifier[128];  // "<plugin>:<mnemonic>"
    char message[256];
    bool interrupted;  // a kernel stopped at the user's request
};

// Ends the call with `error`, and does not return. run() calls it once nothing
// that owns memory is alive, because MATLAB's error call does not unwind.
// An interrupted call ends with the host's own interrupt where it has one (GNU
// Octave's, which try/catch does not catch), now or once the call's memory is
// released; elsewhere with the error "<plugin>:interrupted".
void host_raise(const PendingError& error);

// Called by an entry point once its outputs exist, before it takes anything else
// (scratch) or calls its kernel, and after it has asked for its inputs' elements,
// which a host may expand to give them (GNU Octave a range): the room they take
// then is taken here already. A host that copies the outputs when the call
// returns, while they still exist (GNU Octave's MEX interface), refuses the call
// here (Failure kOutOfMemory) when copies of them all cannot be had now: they
// could not be had then either, and the work would be lost to the host's own
// error. The others take the outputs as they are: nothing is asked of the host.
void host_outputs_made(mxArray_tag* const* outputs, int count);

}  // namespace gateway

#endif
