// gateway/mex.h's host operations in the native Octave flavour (.oct), each on
// its counterpart of gateway/octave_native.hpp. This file includes gateway/mex.h,
// never Octave's headers.
#include <cstdarg>
#include <cstdio>

#include "failure.hpp"
#include "mex.h"
#include "octave_native.hpp"

namespace native = mexgate::native;

void native::call_entry(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    mexFunction(nlhs, plhs, nrhs, prhs);
}

extern "C" {

void mexErrMsgTxt(const char* message) { native::end_with_error("", message); }

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    native::end_with_error(identifier, message);
}

double* mxGetPr(const mxArray* array) { return static_cast<double*>(native::data(array)); }
void* mxGetData(const mxArray* array) { return native::data(array); }
size_t mxGetM(const mxArray* array) { return native::rows(array); }
size_t mxGetN(const mxArray* array) { return native::columns(array); }
int mxGetNumberOfDimensions_700(const mxArray* array) { return native::dimension_count(array); }
const int* mxGetDimensions_700(const mxArray* array) { return native::dimensions(array); }
mxClassID mxGetClassID(const mxArray* array) {
    return static_cast<mxClassID>(native::class_id(array));
}
bool mxIsClass(const mxArray* array, const char* name) { return native::is_class(array, name); }
bool mxIsComplex(const mxArray* array) { return native::is_complex(array); }
bool mxIsSparse(const mxArray* array) { return native::is_sparse(array); }
double mxGetScalar(const mxArray* array) { return native::scalar(array); }

mxArray* mxCreateNumericArray_700(int ndim, const int* dims, mxClassID classid, mxComplexity flag) {
    if (flag != mxREAL) mexgate::fail("internal", "Complex outputs are not supported.");
    return native::create_numeric(ndim, dims, classid);
}

mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag) {
    const int dims[2] = {m, n};
    return mxCreateNumericArray_700(2, dims, mxDOUBLE_CLASS, flag);
}

void* mxCalloc(size_t count, size_t size) { return native::calloc_block(count, size); }
void mxFree(void* block) { native::free_block(block); }

}  // extern "C"
