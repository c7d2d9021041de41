// sev_distance_transform_3d_dll out of memory (tests/robustness/out_of_memory_test.cpp):
// its output, and its state array and heap from the process.
#include "out_of_memory.hpp"

#include <vector>

namespace {

using testhost::Array;

// Dense sources, the most heap entries per voxel: the kernel's heap grows
// (mremap) beyond its first block.
std::vector<Array> Checkerboard() {
    std::vector<Array> in;
    in.push_back(oom::Filled(mxUINT8_CLASS, {16, 16, 16},
                             [](int i) { return (i % 16 + i / 16 % 16 + i / 256) % 2 == 0; }));
    return in;
}

const bool kRegistered = oom::Register({
    {"distance", "sev_distance_transform_3d_dll", 1, Checkerboard, 1, false, true},
});

}  // namespace
