// GNU Octave's Ctrl-C for both Octave flavours (octave_interrupt.hpp).
#include "octave_interrupt.hpp"

#include <octave/quit.h>

#include "host_hooks.hpp"

namespace {

// Octave's SIGINT handler raises two flags, octave_signal_caught and
// octave_interrupt_state, in separate steps, and lets the call go on.
// octave_quit() acts on the first and throws Octave's interrupt exception only
// when the second is set too: a kernel stops on both alone, so that every stop
// ends in that exception and a flag raised alone (the other one still to come,
// or another signal's) never ends a call. Reading them throws nothing;
// octave_quit() is called only once the kernel has returned.
bool octave_interrupt_pending() { return octave_signal_caught && octave_interrupt_state > 0; }

}  // namespace

base::InterruptQuery gateway::host_interrupt_query() { return &octave_interrupt_pending; }

void gateway::end_with_pending_octave_interrupt() {
    if (octave_interrupt_pending()) octave_quit();
}
