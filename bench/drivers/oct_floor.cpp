// The native Octave flavour's own cost of a plug-in's call: a mexFunction built
// through the same host layer as the .oct plug-ins (gateway/octave_oct),
// that takes the data block of each of its inputs, as a plug-in does, and
// creates zero-filled real arrays for its outputs, nothing else.
//   [A, B, ...] = oct_floor (prototype, dims, inputs...)
// gives nargout arrays of the class of prototype (uint8, int8 or double, say)
// and dimensions dims; the inputs after dims are the plug-in's own, passed along
// and left unused.
#include <cstdint>

#include "gateway.hpp"
#include "mex.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    gateway::run("oct_floor", [&] {
        constexpr std::uint64_t kMaxDims = 8;
        if (nrhs < 2 || mxGetClassID(prhs[1]) != mxDOUBLE_CLASS ||
            gateway::element_count(prhs[1]) > kMaxDims) {
            gateway::fail("usage", "Syntax: [A, ...] = oct_floor (prototype, dims, inputs...)");
        }
        for (int k = 2; k < nrhs; ++k) mxGetData(prhs[k]);

        const int ndim = static_cast<int>(gateway::element_count(prhs[1]));
        int dims[kMaxDims];
        for (int k = 0; k < ndim; ++k) dims[k] = static_cast<int>(mxGetPr(prhs[1])[k]);
        const mxClassID id = mxGetClassID(prhs[0]);
        for (int k = 0; k < nlhs || k == 0; ++k) {
            plhs[k] = mxCreateNumericArray_700(ndim, dims, id, mxREAL);
        }
    });
}
