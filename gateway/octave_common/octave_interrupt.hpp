// GNU Octave's Ctrl-C, the same in both Octave flavours (gateway/octave_mex,
// gateway/octave_oct): octave_interrupt.cpp defines their host_interrupt_query()
// (host_hooks.hpp) and this.
#ifndef GATEWAY_OCTAVE_INTERRUPT_HPP
#define GATEWAY_OCTAVE_INTERRUPT_HPP

namespace gateway {

// Ends the call with Octave's own interrupt, as its built-in functions end
// (try/catch does not catch it), when the user's Ctrl-C is still pending;
// returns otherwise.
void end_with_pending_octave_interrupt();

}  // namespace gateway

#endif
