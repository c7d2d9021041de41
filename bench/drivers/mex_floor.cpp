// The host's own cost of a plug-in's call: a MEX function that takes the data
// block of each of its inputs, as a plug-in does, and creates zero-filled real
// arrays for its outputs, nothing else.
//   [A, B, ...] = mex_floor (class, dims, inputs...)
// gives nargout arrays of class "uint8", "int8" or "double" and dimensions dims;
// the inputs after dims are the plug-in's own, passed along and left unused.
#include <cstring>

#include "mex.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs < 2 || !mxIsChar(prhs[0]) || !mxIsDouble(prhs[1]) ||
        mxGetNumberOfElements(prhs[1]) > 8)
        mexErrMsgTxt("Syntax: [A, ...] = mex_floor (class, dims, inputs...)");
    for (int k = 2; k < nrhs; ++k) mxGetData(prhs[k]);

    char name[8] = "";
    mxGetString(prhs[0], name, sizeof name);
    const mxClassID id = std::strcmp(name, "uint8") == 0  ? mxUINT8_CLASS
                         : std::strcmp(name, "int8") == 0 ? mxINT8_CLASS
                                                          : mxDOUBLE_CLASS;
    const mwSize ndim = mxGetNumberOfElements(prhs[1]);
    mwSize dims[8];
    for (mwSize k = 0; k < ndim; ++k) dims[k] = static_cast<mwSize>(mxGetPr(prhs[1])[k]);
    for (int k = 0; k < nlhs || k == 0; ++k) plhs[k] = mxCreateNumericArray(ndim, dims, id, mxREAL);
}
