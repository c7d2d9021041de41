// Entry point of sev_distance_transform_3d_dll: D = sev_distance_transform_3d_dll(BW).
#include "distance_transform_3d.hpp"
#include "mex.h"
#include "mexgate.hpp"

namespace {

constexpr const char* kName = "sev_distance_transform_3d_dll";

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    mexgate::run(kName, [&] {
        if (nrhs != 1) mexgate::fail("usage", "Syntax: D = sev_distance_transform_3d_dll(BW)");
        if (nlhs > 1) mexgate::fail("outputCount", "Too many outputs: there is one, D.");
        const mxArray* input = prhs[0];
        if (mxGetNumberOfDimensions_700(input) != 3) {
            mexgate::fail("not3D", "The input matrix must be of 3D!");
        }
        if (mxGetClassID(input) != mxUINT8_CLASS) {
            mexgate::fail("notUint8", "The input matrix must be of type UINT8!");
        }
        const int* dims = mxGetDimensions_700(input);
        const auto* volume = mexgate::input_elements<unsigned char>(input);

        plhs[0] = mxCreateNumericArray_700(3, dims, mxDOUBLE_CLASS, mxREAL);
        mexgate::host_outputs_made(plhs, 1);
        double* distance = mxGetPr(plhs[0]);
        mexgate::call_kernel(DistanceTransform3D<unsigned char, double>, volume, distance, dims);
    });
}
