// seeded_path_map out of memory (tests/robustness/out_of_memory_test.cpp): its two
// outputs, and its scratch from the host.
#include "out_of_memory.hpp"

#include <vector>

namespace {

using testhost::Array;

// A front of a few hundred pixels: the active list grows beyond its first block.
std::vector<Array> OnesAndCentre() {
    std::vector<Array> in;
    in.push_back(oom::Filled(mxDOUBLE_CLASS, {100, 100}, [](int) { return 1.0; }));
    in.push_back(testhost::scalar(50));
    in.push_back(testhost::scalar(50));
    return in;
}

const bool kRegistered = oom::Register({
    {"pathmap", "seeded_path_map", 2, OnesAndCentre, 2, true, false},
});

}  // namespace
