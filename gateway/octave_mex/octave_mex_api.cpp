// The .mex flavour: the host operations that GNU Octave lacks, built on its own
// MEX interface, and the flavour's error hook (host_hooks.hpp).
//
// Octave already exports every operation of our mex.h under the same name
// and calling convention except the 32-bit _700 forms. Octave's sizes are
// 64-bit: dimension vectors are converted into blocks from mxMalloc, which
// Octave releases when the MEX call ends, so they stay valid through the call.
//
// Failures are thrown as mexgate::Failure, which the plug-in's error runner
// (every host call happens inside it) raises as "<plugin>:<mnemonic>": an
// Octave error raised here would reach the runner as a std::exception and lose
// its identifier. This file includes Octave's header, never ours.
#include <mex.h>

#include <cstdlib>

#include "dimensions.hpp"
#include "failure.hpp"
#include "host_hooks.hpp"
#include "octave_interrupt.hpp"

namespace {

mwSize non_negative(int d) { return d < 0 ? 0 : static_cast<mwSize>(d); }

// Whether Octave copies an output into an array of its own as the call returns.
// An Octave built with std::pmr hands a double or single output's block over
// instead; the other classes it copies always.
bool copied_on_return(const mxArray* array) {
#if defined(OCTAVE_HAVE_STD_PMR_POLYMORPHIC_ALLOCATOR)
    return !mxIsDouble(array) && !mxIsSingle(array);
#else
    static_cast<void>(array);
    return true;
#endif
}

// Whether a block for each copy of the arrays can be had, all at once; each is
// given back. Blocks this large are mapped by malloc and never touched: they take
// address space and commit charge for a moment, no memory.
bool copies_can_be_had(mxArray* const* arrays, int count) {
    if (count == 0) return true;
    const std::size_t bytes = copied_on_return(arrays[0])
                                  ? mxGetNumberOfElements(arrays[0]) * mxGetElementSize(arrays[0])
                                  : 0;
    void* block = bytes ? std::malloc(bytes) : nullptr;
    if (bytes && !block) return false;
    const bool rest = copies_can_be_had(arrays + 1, count - 1);
    std::free(block);
    return rest;
}

}  // namespace

// Octave releases the call's mxMalloc and mxCalloc blocks itself, whichever way
// the call ends.
void mexgate::host_raise(const PendingError& error) {
    if (error.interrupted) end_with_pending_octave_interrupt();
    mexErrMsgIdAndTxt(error.identifier, "%s", error.message);
}

// When mexFunction returns, Octave's MEX interface copies every output into an
// Octave array of its own while the outputs still exist, and a copy that cannot
// be had ends the call with Octave's "Octave:bad-alloc", after all the work.
// Asked with the outputs made and nothing else of the call taken yet (its scratch
// comes later and is released before the copies), blocks of the copies' sizes
// that cannot be had now cannot be had then: the call is refused before its work.
// The entry points' arrays are Octave's own.
void mexgate::host_outputs_made(mxArray_tag* const* outputs, int count) {
    if (!copies_can_be_had(reinterpret_cast<mxArray* const*>(outputs), count)) {
        fail(kOutOfMemory.mnemonic, kOutOfMemory.message);
    }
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
    mxArray* array = mexgate::or_out_of_memory(
        [&] { return mxCreateNumericArray(static_cast<mwSize>(count), wide, classid, flag); });
    mxFree(wide);
    return array;
}

mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag) {
    return mexgate::or_out_of_memory(
        [&] { return mxCreateDoubleMatrix(non_negative(m), non_negative(n), flag); });
}

}  // extern "C"
