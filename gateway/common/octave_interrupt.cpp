// GNU Octave's Ctrl-C for both Octave flavours (octave_interrupt.hpp).
#include "octave_interrupt.hpp"

#include <octave/quit.h>

#include "host_hooks.hpp"

namespace {

// Octave's SIGINT handler raises octave_interrupt_state and lets the call go on.
// Reading it throws nothing; octave_quit(), which throws Octave's interrupt
// exception, is called only once the kernel has returned.
bool octave_interrupt_pending() { return octave_interrupt_state > 0; }

}  // namespace

kernelkit::InterruptQuery mexgate::host_interrupt_query() { return &octave_interrupt_pending; }

void mexgate::end_with_pending_octave_interrupt() {
    if (octave_interrupt_pending()) octave_quit();
}
