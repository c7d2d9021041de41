// The host operations that GNU Octave lacks, built on its own MEX interface.
//
// Octave already exports every operation of gateway/mex.h under the same name
// and calling convention except the 32-bit _700 forms. Octave's sizes are
// 64-bit: dimension vectors are converted into blocks from mxMalloc, which
// Octave releases when the MEX call ends, so they stay valid through the call.
//
// Failures are thrown as mexgate::Failure, which the plug-in's error runner
// (every host call happens inside it) raises as "<plugin>:<mnemonic>": an
// Octave error raised here would reach the runner as a std::exception and lose
// its identifier. This file includes Octave's header, never gateway/mex.h.
#include <mex.h>
#include <octave/quit.h>

#include <exception>

#include "base_names.hpp"
#include "dimensions.hpp"
#include "failure.hpp"
#include "host_interrupt.hpp"

namespace {

mwSize non_negative(int d) { return d < 0 ? 0 : static_cast<mwSize>(d); }

// Octave reports an array it cannot allocate with an exception of its own.
template <class Create>
mxArray* created(Create&& create) {
    try {
        return create();
    } catch (const std::exception&) {
        mexgate::fail("outOfMemory", "Out of memory.");
    }
}

// Octave's SIGINT handler raises octave_interrupt_state and lets a MEX function
// go on. Reading it throws nothing; octave_quit(), which throws Octave's
// interrupt exception, is called only once the kernel has returned.
bool octave_interrupt_pending() { return octave_interrupt_state > 0; }

}  // namespace

mexgate::InterruptQuery mexgate::host_interrupt_query() { return &octave_interrupt_pending; }

// Octave's own interrupt, as its built-in functions end: try/catch does not
// catch it. Octave releases the call's mxMalloc and mxCalloc blocks itself.
void mexgate::host_end_interrupted() {
    if (octave_interrupt_pending()) octave_quit();
}

extern "C" {

int mxGetNumberOfDimensions_700(const mxArray* array) {
    return static_cast<int>(mxGetNumberOfDimensions(array));
}

const int* mxGetDimensions_700(const mxArray* array) {
    const mwSize ndim = mxGetNumberOfDimensions(array);
    const mwSize* wide = mxGetDimensions(array);
    mexgate::require_32_bit_dimensions(wide, static_cast<size_t>(ndim));
    int* dims = static_cast<int*>(mxMalloc(sizeof(int) * static_cast<size_t>(ndim)));
    for (mwSize i = 0; i < ndim; ++i) dims[i] = static_cast<int>(wide[i]);
    return dims;
}

mxArray* mxCreateNumericArray_700(int ndim, const int* dims, mxClassID classid, mxComplexity flag) {
    const int count = ndim < 0 ? 0 : ndim;
    mwSize* wide =
        static_cast<mwSize*>(mxMalloc(sizeof(mwSize) * static_cast<size_t>(count ? count : 1)));
    for (int i = 0; i < count; ++i) wide[i] = non_negative(dims[i]);
    mxArray* array = created(
        [&] { return mxCreateNumericArray(static_cast<mwSize>(count), wide, classid, flag); });
    mxFree(wide);
    return array;
}

mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag) {
    return created([&] { return mxCreateDoubleMatrix(non_negative(m), non_negative(n), flag); });
}

}  // extern "C"
