// Entry point of sev_distance_transform_3d_dll: D = sev_distance_transform_3d_dll(BW[, spacing]).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "distance_transform_3d.hpp"
#include "gateway.hpp"
#include "mex.h"

namespace {

constexpr const char* kName = "sev_distance_transform_3d_dll";

// The spacing: a real, full double array of 1 or 3 elements.
constexpr auto kSpacing =
    gateway::InputRule("badSpacing")
        .of_classes(gateway::class_set(mxDOUBLE_CLASS), "The spacing must be of class double.")
        .real("The spacing must be real.")
        .full("The spacing must not be sparse.");

// The largest spacing over the smallest: below it, no square in the march's
// update overflows, however long the volume.
constexpr double kWidestRatio = 1e100;

// The voxel's size along the three dimensions of BW, from one value for all or one
// each; refuses any that is not positive and finite, and spacings too far apart
// for the march's arithmetic.
void SpacingFrom(const mxArray* input, double (&spacing)[3]) {
    gateway::require(input, kSpacing);
    const std::uint64_t count = gateway::element_count(input);
    if (count != 1 && count != 3) {
        gateway::fail("badSpacing", "The spacing must have 1 or 3 elements.");
    }
    const double* values = gateway::input_elements<double>(input);
    for (int x = 0; x < 3; ++x) spacing[x] = values[count == 3 ? x : 0];
    for (const double s : spacing) {
        if (!(s > 0.0 && std::isfinite(s))) {
            gateway::fail("badSpacing", "The spacing must be positive and finite.");
        }
    }
    const auto [finest, coarsest] = std::minmax({spacing[0], spacing[1], spacing[2]});
    if (!(coarsest < kWidestRatio * finest)) {
        gateway::fail("badSpacing",
                      "The spacings must lie within a factor of 1e100 of each other.");
    }
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    gateway::run(kName, [&] {
        if (nrhs != 1 && nrhs != 2) {
            gateway::fail("usage", "Syntax: D = sev_distance_transform_3d_dll(BW)");
        }
        if (nlhs > 1) gateway::fail("outputCount", "Too many outputs: there is one, D.");
        const mxArray* input = prhs[0];
        if (mxGetNumberOfDimensions_700(input) != 3) {
            gateway::fail("not3D", "The input matrix must be of 3D!");
        }
        if (mxGetClassID(input) != mxUINT8_CLASS) {
            gateway::fail("notUint8", "The input matrix must be of type UINT8!");
        }
        const int* dims = mxGetDimensions_700(input);
        double spacing[3];
        if (nrhs == 2) SpacingFrom(prhs[1], spacing);
        const auto* volume = gateway::input_elements<unsigned char>(input);

        plhs[0] = mxCreateNumericArray_700(3, dims, mxDOUBLE_CLASS, mxREAL);
        gateway::host_outputs_made(plhs, 1);
        double* distance = mxGetPr(plhs[0]);
        if (nrhs == 1) {
            gateway::call_kernel(DistanceTransform3D<unsigned char, double>, volume, distance,
                                 dims);
        } else {
            gateway::call_kernel(DistanceTransform3DSpaced<unsigned char, double>, volume, distance,
                                 dims, static_cast<const double*>(spacing));
        }
    });
}
