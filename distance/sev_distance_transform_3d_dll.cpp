// Entry point of sev_distance_transform_3d_dll: D = sev_distance_transform_3d_dll(BW[, spacing]).
#include <cstdint>

#include "distance_transform_3d.hpp"
#include "gateway.hpp"
#include "mex.h"
#include "sev_distance_transform_3d_dll_messages.hpp"
#include "spacing.hpp"

namespace {

constexpr const char* kName = "sev_distance_transform_3d_dll";

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    gateway::run(kName, [&] {
        if (nrhs != 1 && nrhs != 2) gateway::fail(messages::kUsage);
        if (nlhs > 1) gateway::fail(messages::kOutputCount);
        const mxArray* input = prhs[0];
        if (mxGetNumberOfDimensions_700(input) != 3) gateway::fail(messages::kNot3D);
        if (mxGetClassID(input) != mxUINT8_CLASS) gateway::fail(messages::kNotUint8);
        const int* dims = mxGetDimensions_700(input);
        double spacing[3];
        if (nrhs == 2) gateway::spacing_from(prhs[1], spacing);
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
