// The distance kernel's outputs on a fixed volume, for tests/processors: in voxel
// units, and with spacings of exact multiples of the finest and with awkward ones.
#include "kernel_outputs.hpp"

#include "distance_transform_3d.hpp"

namespace processors {
namespace {

Output Distance(const std::vector<std::uint8_t>& volume, int side) {
    const int dims[3] = {side, side, side};
    std::vector<double> distance(volume.size());
    DistanceTransform3D<unsigned char, double>(volume.data(), distance.data(), dims);
    Output out{"distance", {}};
    Append(out.elements, distance);
    return out;
}

Output DistanceSpaced(const char* kernel, const std::vector<std::uint8_t>& volume, int side,
                      const double (&spacing)[3]) {
    const int dims[3] = {side, side, side};
    std::vector<double> distance(volume.size());
    DistanceTransform3DSpaced<unsigned char, double>(volume.data(), distance.data(), dims, spacing);
    Output out{kernel, {}};
    Append(out.elements, distance);
    return out;
}

}  // namespace

std::vector<Output> KernelOutputs() {
    Numbers numbers;
    const int side = 40;
    const std::vector<std::uint8_t> volume = Volume(numbers, side);
    return {Distance(volume, side),
            DistanceSpaced("distance_spacing", volume, side, {0.5, 0.5, 2.5}),
            DistanceSpaced("distance_spacing_awkward", volume, side, {0.3, 1.0 / 3, 1.9})};
}

}  // namespace processors
