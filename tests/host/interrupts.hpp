// Interrupts on demand in the test host. Its stand-in libut (libut.so, libut.dll)
// exports utIsInterruptPending, which the plug-ins look up at run time and poll
// during long calls; each poll is counted, and an interrupt can be made to
// arrive at any of them.
#ifndef TESTHOST_INTERRUPTS_HPP
#define TESTHOST_INTERRUPTS_HPP

#include <cstddef>

namespace testhost::interrupts {

// Makes the nth poll from now on (1: the next one) and every later one report a
// pending interrupt, until the plug-in's call ends (the host then handles it).
// 0 disarms.
void interrupt_at_poll(std::size_t nth);
// Polls since the program started.
std::size_t polls();

}  // namespace testhost::interrupts

#endif
