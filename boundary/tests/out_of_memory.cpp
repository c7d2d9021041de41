// nol_binary_boundary_detection out of memory (tests/robustness/out_of_memory_test.cpp):
// its one output, no scratch.
#include "out_of_memory.hpp"

#include <vector>

namespace {

using testhost::Array;

std::vector<Array> CubeAndLabel() {
    std::vector<Array> in;
    in.push_back(oom::Filled(mxUINT8_CLASS, {7, 7, 7}, [](int i) {
        // x runs fastest, so i = 114 gives (2, 2, 2), the first of 27 voxels in a cube two voxels
        // clear of every face.
        const int x = i % 7, y = i / 7 % 7, z = i / 49;
        return x >= 2 && x <= 4 && y >= 2 && y <= 4 && z >= 2 && z <= 4;
    }));
    in.push_back(testhost::scalar(1));
    return in;
}

// The call runs as this constant is initialised, so no other code here has to make it.
const bool kRegistered = oom::Register({
    {"boundary", "nol_binary_boundary_detection", 1, CubeAndLabel, 1, false, false},
});

}  // namespace
