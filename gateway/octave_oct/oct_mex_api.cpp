// mex.h's host operations in the native Octave flavour (.oct), each on its
// counterpart of oct_values.hpp. This file includes our mex.h, never Octave's
// headers.
#include "failure.hpp"
#include "mex.h"
#include "oct_values.hpp"

namespace oct = gateway::oct;

void oct::call_entry(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    mexFunction(nlhs, plhs, nrhs, prhs);
}

extern "C" {

double* mxGetPr(const mxArray* array) { return static_cast<double*>(oct::data(array)); }
void* mxGetData(const mxArray* array) { return oct::data(array); }
int mxGetNumberOfDimensions_700(const mxArray* array) { return oct::dimension_count(array); }
const int* mxGetDimensions_700(const mxArray* array) { return oct::dimensions(array); }
mxClassID mxGetClassID(const mxArray* array) {
    return static_cast<mxClassID>(oct::class_id(array));
}
bool mxIsClass(const mxArray* array, const char* name) { return oct::is_class(array, name); }
bool mxIsComplex(const mxArray* array) { return oct::is_complex(array); }
bool mxIsSparse(const mxArray* array) { return oct::is_sparse(array); }
double mxGetScalar(const mxArray* array) { return oct::scalar(array); }

mxArray* mxCreateNumericArray_700(int ndim, const int* dims, mxClassID classid, mxComplexity flag) {
    if (flag != mxREAL) gateway::fail("internal", "Complex outputs are not supported.");
    return oct::create_numeric(ndim, dims, classid);
}

mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag) {
    const int dims[2] = {m, n};
    return mxCreateNumericArray_700(2, dims, mxDOUBLE_CLASS, flag);
}

void* mxCalloc(size_t count, size_t size) { return oct::calloc_block(count, size); }
void mxFree(void* block) { oct::free_block(block); }

}  // extern "C"
