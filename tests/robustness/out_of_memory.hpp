// The out-of-memory scenarios of the plug-ins: each plug-in's
// <folder>/tests/out_of_memory.cpp registers calls of its own, which
// tests/robustness/out_of_memory_test.cpp makes with each allocation failing in turn.
#ifndef ROBUSTNESS_OUT_OF_MEMORY_HPP
#define ROBUSTNESS_OUT_OF_MEMORY_HPP

#include <functional>
#include <iosfwd>
#include <vector>

#include "testhost.hpp"

namespace oom {

// A call that succeeds and takes memory, and where that memory comes from.
struct Scenario {
    const char* name;  // unique among all plug-ins' scenarios
    const char* plugin;
    int nlhs;
    std::function<std::vector<testhost::Array>()> inputs;
    int outputs;        // arrays the call creates
    bool host_scratch;  // scratch from mxCalloc
    bool heap_scratch;  // scratch from operator new or mmap
};

// Adds a plug-in's scenarios; called from a static initializer of its file:
//   const bool kRegistered = oom::Register({...});
bool Register(std::vector<Scenario> scenarios);
// Every plug-in's scenarios, in the order registered.
const std::vector<Scenario>& Scenarios();
// Names a scenario in GoogleTest's messages.
void PrintTo(const Scenario& s, std::ostream* os);

// A uint8 or double array whose element i is value(i).
testhost::Array Filled(mxClassID classid, std::vector<int> dims,
                       const std::function<double(int)>& value);

}  // namespace oom

#endif
