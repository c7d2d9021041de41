// The boundary kernel's outputs on fixed volumes, for tests/processors: the one
// volume of every kernel's table, and runs (the first dimension less its two faces)
// that take each path of the kernel: shorter than a block, one whole block, whole
// blocks and an overlapping last one; labels 0, 1 and another, among voxels of
// each of those values.
#include "kernel_outputs.hpp"

#include "binary_boundary_detection.hpp"

namespace processors {
namespace {

struct Case {
    const char* name;
    int height, width, depth;
    int label;
};

constexpr Case kCases[] = {
    {"boundary_short_runs", 40, 7, 6, 0},   {"boundary_one_block", 66, 5, 4, 1},
    {"boundary_overlapping", 152, 5, 4, 7}, {"boundary_overlapping_label_0", 131, 6, 5, 0},
    {"boundary_long_runs", 600, 4, 3, 1},
};

Output Marks(const char* name, const std::vector<std::uint8_t>& volume, int height, int width,
             int depth, int label) {
    std::vector<std::uint8_t> mask(volume.size());
    BinaryBoundaryDetection(volume.data(), height, width, depth, label, mask.data());
    Output out{name, {}};
    Append(out.elements, mask);
    return out;
}

}  // namespace

std::vector<Output> KernelOutputs() {
    Numbers numbers;
    const int side = 40;
    std::vector<Output> outputs = {Marks("boundary", Volume(numbers, side), side, side, side, 1)};
    constexpr std::uint8_t kValues[] = {0, 1, 7};
    for (const Case& c : kCases) {
        std::vector<std::uint8_t> volume(static_cast<std::size_t>(c.height) * c.width * c.depth);
        for (auto& v : volume) v = kValues[numbers.next() % 3];
        outputs.push_back(Marks(c.name, volume, c.height, c.width, c.depth, c.label));
    }
    return outputs;
}

}  // namespace processors
