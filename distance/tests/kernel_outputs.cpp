// The distance kernel's outputs on a fixed volume, for tests/processors.
#include "kernel_outputs.hpp"

#include "distance_transform_3d.hpp"

namespace processors {

std::vector<Output> KernelOutputs() {
    Numbers numbers;
    const int side = 40;
    const std::vector<std::uint8_t> volume = Volume(numbers, side);
    const int dims[3] = {side, side, side};
    std::vector<double> distance(volume.size());
    DistanceTransform3D<unsigned char, double>(volume.data(), distance.data(), dims);
    Output out{"distance", {}};
    Append(out.elements, distance);
    return {out};
}

}  // namespace processors
