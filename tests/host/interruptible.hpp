// For host tests: a plug-in call interrupted at its first, middle and last poll.
#ifndef TESTHOST_INTERRUPTIBLE_HPP
#define TESTHOST_INTERRUPTIBLE_HPP

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "faults.hpp"
#include "interrupts.hpp"
#include "testhost.hpp"

namespace testhost {

// Same number of outputs, each of the same class and dimensions, bit for bit.
inline testing::AssertionResult SameOutputs(const CallResult& got, const CallResult& want) {
    if (got.outputs.size() != want.outputs.size()) {
        return testing::AssertionFailure() << "output counts differ";
    }
    for (std::size_t k = 0; k < got.outputs.size(); ++k) {
        const mxArray* a = got.outputs[k].get();
        const mxArray* b = want.outputs[k].get();
        if (!a || !b) {
            if (a != b) return testing::AssertionFailure() << "output " << k << " missing";
            continue;
        }
        const mxClassID classid = mxGetClassID(a);
        if (classid != mxGetClassID(b) || dims(a) != dims(b) ||
            std::memcmp(mxGetData(a), mxGetData(b), element_count(a) * element_size(classid))) {
            return testing::AssertionFailure() << "output " << k << " differs";
        }
    }
    return testing::AssertionSuccess();
}

// Calls the plug-in without an interrupt, then with one arriving at its first,
// middle and last poll. Each interrupted call must stop at that poll with
// "<plugin>:interrupted" "Interrupted.", leaving no host block behind and, once
// the host has dropped its outputs, no array; the next call must give the
// uninterrupted outputs bit for bit.
inline void ExpectInterruptibleAtEveryPoll(const Plugin& plugin, const std::string& name, int nlhs,
                                           const std::vector<const mxArray*>& inputs) {
    const CallResult full = plugin.call(nlhs, inputs);
    ASSERT_FALSE(full.raised) << full.identifier << ": " << full.message;
    ASSERT_GE(full.polls, 3u) << "a call too short to stop in the middle";
    for (const std::size_t nth : {std::size_t{1}, (full.polls + 1) / 2, full.polls}) {
        SCOPED_TRACE(testing::Message() << "interrupt at poll " << nth << " of " << full.polls);
        const std::size_t arrays = faults::live_arrays();
        interrupts::interrupt_at_poll(nth);
        CallResult r = plugin.call(nlhs, inputs);
        EXPECT_TRUE(r.raised);
        EXPECT_EQ(r.identifier, name + ":interrupted");
        EXPECT_EQ(r.message, "Interrupted.");
        EXPECT_EQ(r.polls, nth);
        EXPECT_EQ(r.calls.back(), "mexErrMsgIdAndTxt");
        EXPECT_EQ(r.leaked_blocks, 0u);
        r.outputs.clear();  // the host drops the outputs of a failed call
        EXPECT_EQ(faults::live_arrays(), arrays);

        const CallResult next = plugin.call(nlhs, inputs);
        EXPECT_FALSE(next.raised) << next.identifier;
        EXPECT_TRUE(SameOutputs(next, full));
    }
}

}  // namespace testhost

#endif
