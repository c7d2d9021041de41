// Stand-in libut: the host's interrupt query, reporting interrupts on demand.
#include "interrupts.hpp"

namespace {

struct InterruptState {
    std::size_t countdown = 0;  // polls until the interrupt arrives; 0: none armed
    bool pending = false;
    std::size_t polls = 0;
};

InterruptState& state() {
    static InterruptState s;
    return s;
}

}  // namespace

namespace testhost::interrupts {
void interrupt_at_poll(std::size_t nth) { state() = InterruptState{nth, false, state().polls}; }
std::size_t polls() { return state().polls; }
}  // namespace testhost::interrupts

extern "C" bool utIsInterruptPending() {
    InterruptState& s = state();
    ++s.polls;
    if (s.countdown > 0 && --s.countdown == 0) s.pending = true;
    return s.pending;
}
