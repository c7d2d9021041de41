// The boundary kernel's outputs on a fixed volume, for tests/processors.
#include "kernel_outputs.hpp"

#include "binary_boundary_detection.hpp"

namespace processors {

std::vector<Output> KernelOutputs() {
    Numbers numbers;
    const int side = 40;
    const std::vector<std::uint8_t> volume = Volume(numbers, side);
    std::vector<std::uint8_t> mask(volume.size());
    BinaryBoundaryDetection(volume.data(), side, side, side, 1, mask.data());
    Output out{"boundary", {}};
    Append(out.elements, mask);
    return {out};
}

}  // namespace processors
