// The hooks of GNU Octave's .oct flavour (host_hooks.hpp): its interrupt query is
// Octave's flag, as in the .mex flavour (gateway/octave_common/octave_interrupt.cpp).
#include "host_hooks.hpp"

// The error leaves the plug-in's mexFunction as it is, for gateway::oct::call()
// (oct_values.cpp) to raise once the call's memory is gone.
void gateway::host_raise(const PendingError& error) { throw error; }

// The outputs are Octave's values already: nothing is copied when the call returns.
void gateway::host_outputs_made(mxArray_tag* const*, int) {}
