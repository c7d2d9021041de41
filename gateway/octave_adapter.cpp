// The host operations that GNU Octave lacks, built on its own MEX interface.
//
// Octave already exports every operation of gateway/mex.h under the same name
// and calling convention except the 32-bit _700 forms. Octave's sizes are
// 64-bit: dimension vectors are converted into blocks from mxMalloc, which
// Octave releases when the MEX call ends, so they stay valid through the call.
// This file includes Octave's header only, never gateway/mex.h.
#include <mex.h>

#include <climits>
#include <cstdio>

namespace {

// A dimension that does not fit the 32-bit interface: refuse rather than truncate.
[[noreturn]] void refuse_too_large() {
    char identifier[128];
    const char* name = mexFunctionName();
    std::snprintf(identifier, sizeof identifier, "%s:tooLarge", name && *name ? name : "mex");
    mexErrMsgIdAndTxt(identifier, "%s", "Array dimensions exceed the 32-bit host interface.");
    __builtin_unreachable();
}

mwSize non_negative(int d) { return d < 0 ? 0 : static_cast<mwSize>(d); }

}  // namespace

extern "C" {

int mxGetNumberOfDimensions_700(const mxArray* array) {
    return static_cast<int>(mxGetNumberOfDimensions(array));
}

const int* mxGetDimensions_700(const mxArray* array) {
    const mwSize ndim = mxGetNumberOfDimensions(array);
    const mwSize* wide = mxGetDimensions(array);
    for (mwSize i = 0; i < ndim; ++i) {
        if (wide[i] > INT_MAX) refuse_too_large();
    }
    int* dims = static_cast<int*>(mxMalloc(sizeof(int) * static_cast<size_t>(ndim)));
    for (mwSize i = 0; i < ndim; ++i) dims[i] = static_cast<int>(wide[i]);
    return dims;
}

mxArray* mxCreateNumericArray_700(int ndim, const int* dims, mxClassID classid, mxComplexity flag) {
    const int count = ndim < 0 ? 0 : ndim;
    mwSize* wide =
        static_cast<mwSize*>(mxMalloc(sizeof(mwSize) * static_cast<size_t>(count ? count : 1)));
    for (int i = 0; i < count; ++i) wide[i] = non_negative(dims[i]);
    mxArray* array = mxCreateNumericArray(static_cast<mwSize>(count), wide, classid, flag);
    mxFree(wide);
    return array;
}

mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag) {
    return mxCreateDoubleMatrix(non_negative(m), non_negative(n), flag);
}

}  // extern "C"
