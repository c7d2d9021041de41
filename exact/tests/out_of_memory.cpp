// exact_distance_transform_3d out of memory (tests/robustness/out_of_memory_test.cpp):
// its outputs, D and IDX, and the scratch of each pass from the process.
#include "out_of_memory.hpp"

#include <vector>

namespace {

using testhost::Array;

// A volume of three dimensions, so that every pass takes its scratch; a feature
// in about one element in five.
Array Volume() {
    return oom::Filled(mxUINT8_CLASS, {9, 8, 7}, [](int i) { return i % 5 == 2; });
}

std::vector<Array> Features() {
    std::vector<Array> in;
    in.push_back(Volume());
    return in;
}

std::vector<Array> FeaturesAndSpacing() {
    std::vector<Array> in;
    in.push_back(Volume());
    in.push_back(oom::Filled(mxDOUBLE_CLASS, {1, 3}, [](int i) { return 0.5 + i; }));
    return in;
}

const bool kRegistered = oom::Register({
    {"exact_indices", "exact_distance_transform_3d", 2, Features, 2, false, true},
    {"exact_spacing", "exact_distance_transform_3d", 1, FeaturesAndSpacing, 1, false, true},
});

}  // namespace
