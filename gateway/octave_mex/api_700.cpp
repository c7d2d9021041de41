// The .mex flavour: the host operations that GNU Octave lacks, built on its own
// MEX interface.
//
// Octave already exports every operation of our mex.h under the same name
// and calling convention except the 32-bit _700 forms. Octave's sizes are
// 64-bit: dimension vectors are converted into blocks from mxMalloc, which
// Octave releases when the MEX call ends, so they stay valid through the call.
//
// Failures are thrown as gateway::Failure, which the plug-in's error runner
// (every host call happens inside it) raises as "<plugin>:<mnemonic>": an
// Octave error raised here would reach the runner as a std::exception and lose
// its identifier. This file includes Octave's header, never ours.
#include <mex.h>

#include "dimensions.hpp"
#include "failure.hpp"

namespace {

mwSize non_negative(int d) { return d < 0 ? 0 : static_cast<mwSize>(d); }

}  // namespace

extern "C" {

int mxGetNumberOfDimensions_700(const mxArray* array) {
    return static_cast<int>(mxGetNumberOfDimensions(array));
}

const int* mxGetDimensions_700(const mxArray* array) {
    const mwSize ndim = mxGetNumberOfDimensions(array);
    const mwSize* wide = mxGetDimensions(array);
    gateway::require_32_bit_dimensions(wide, static_cast<size_t>(ndim));
    int* dims = static_cast<int*>(mxMalloc(sizeof(int) * static_cast<size_t>(ndim)));
    for (mwSize i = 0; i < ndim; ++i) dims[i] = static_cast<int>(wide[i]);
    return dims;
}

mxArray* mxCreateNumericArray_700(int ndim, const int* dims, mxClassID classid, mxComplexity flag) {
    const int count = ndim < 0 ? 0 : ndim;
    mwSize* wide =
        static_cast<mwSize*>(mxMalloc(sizeof(mwSize) * static_cast<size_t>(count ? count : 1)));
    for (int i = 0; i < count; ++i) wide[i] = non_negative(dims[i]);
    mxArray* array = gateway::or_out_of_memory(
        [&] { return mxCreateNumericArray(static_cast<mwSize>(count), wide, classid, flag); });
    mxFree(wide);
    return array;
}

mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag) {
    return gateway::or_out_of_memory(
        [&] { return mxCreateDoubleMatrix(non_negative(m), non_negative(n), flag); });
}

}  // extern "C"
