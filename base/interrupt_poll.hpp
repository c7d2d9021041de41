// How a long kernel learns that the user pressed Ctrl-C, free of host types:
// it asks a query once every so many steps and, told to stop, returns early
// through its normal cleanup.
#ifndef BASE_INTERRUPT_POLL_HPP
#define BASE_INTERRUPT_POLL_HPP

#include <cstdint>

namespace base {

// True when the caller asks the kernel to stop. A null query is never asked.
using InterruptQuery = bool (*)();

// Asks a query once every `period` steps of work.
class InterruptPoll {
public:
    InterruptPoll(InterruptQuery query, std::int64_t period)
        : query_(query), period_(period), left_(period) {}

    // Counts `steps` more steps; true when the query, asked at the end of a
    // period, says stop.
    bool should_stop(std::int64_t steps = 1) {
        left_ -= steps;
        if (__builtin_expect(left_ > 0, 1)) return false;  // the question stays off the hot path
        left_ = period_;
        return query_();
    }

private:
    InterruptQuery query_;
    std::int64_t period_;
    std::int64_t left_;  // steps until the next question
};

// In place of InterruptPoll when there is nothing to ask: the loops compile to
// what they are without any poll.
struct NoInterruptPoll {
    constexpr bool should_stop(std::int64_t = 1) const { return false; }
};

// body(poll) with an InterruptPoll on `query`, or with NoInterruptPoll when the
// query is null; body returns false when it stopped, and so does this. A body
// that hands the poll to a function kept out of line (one per kind of poll)
// leaves the code without a poll as it would be without this header.
template <class Body>
bool with_interrupt_poll(InterruptQuery query, std::int64_t period, Body&& body) {
    if (!query) return body(NoInterruptPoll());
    return body(InterruptPoll(query, period));
}

}  // namespace base

#endif
