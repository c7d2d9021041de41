// The host's answer to "has the user interrupted this call?", for the entry
// points to hand to their kernels. Free of host types, so that the Octave
// adapter can define it. One definition per flavour of a plug-in:
//   gateway/matlab_interrupt.cpp  hosts that offer MATLAB's utIsInterruptPending
//   gateway/octave_adapter.cpp    GNU Octave
#ifndef MEXGATE_HOST_INTERRUPT_HPP
#define MEXGATE_HOST_INTERRUPT_HPP

#include "interrupt_poll.hpp"

namespace mexgate {

// The host's interrupt query, or null when the host offers none. Looked up at
// each call: plug-ins keep nothing between calls.
InterruptQuery host_interrupt_query();

}  // namespace mexgate

#endif
