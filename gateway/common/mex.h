/* Our own declarations of the host operations the plug-ins call, from what
 * they pass and rely on; the same object code links against a MATLAB
 * installation's libmx/libmex, the test host's stand-ins (tests/host) or, through
 * gateway/octave_mex, GNU Octave. Sizes use the 32-bit forms (_700).
 *
 * Hosts ship a header of the same name; the include path alone decides which
 * one a source gets. Every source of ours finds this one through gateway/common
 * and no host include directory, except gateway/octave_mex, which wants Octave's
 * <mex.h> and has gateway/common on its path for quoted includes alone. */
#ifndef GATEWAY_MEX_H
#define GATEWAY_MEX_H

#include <stddef.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mxArray_tag mxArray;

/* Class identifiers; the values are the host's own. */
typedef enum {
    mxUNKNOWN_CLASS = 0,
    mxCELL_CLASS = 1,
    mxSTRUCT_CLASS = 2,
    mxLOGICAL_CLASS = 3,
    mxCHAR_CLASS = 4,
    mxVOID_CLASS = 5,
    mxDOUBLE_CLASS = 6,
    mxSINGLE_CLASS = 7,
    mxINT8_CLASS = 8,
    mxUINT8_CLASS = 9,
    mxINT16_CLASS = 10,
    mxUINT16_CLASS = 11,
    mxINT32_CLASS = 12,
    mxUINT32_CLASS = 13,
    mxINT64_CLASS = 14,
    mxUINT64_CLASS = 15,
    mxFUNCTION_CLASS = 16
} mxClassID;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

#if defined(_WIN32)
#define GATEWAY_EXPORT __declspec(dllexport)
#else
#define GATEWAY_EXPORT __attribute__((visibility("default")))
#endif

/* The plug-in's one exported symbol. */
GATEWAY_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

/* libmex: the error call, which does not return: the host ends the call. The
 * error runner (gateway.hpp) raises every error of a plug-in through its
 * flavour's hook; the MATLAB flavour's calls this. */
void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...);

/* libmx: array queries. */
double* mxGetPr(const mxArray* array);
void* mxGetData(const mxArray* array);
int mxGetNumberOfDimensions_700(const mxArray* array);
const int* mxGetDimensions_700(const mxArray* array);
mxClassID mxGetClassID(const mxArray* array);
bool mxIsClass(const mxArray* array, const char* name);
bool mxIsComplex(const mxArray* array);
bool mxIsSparse(const mxArray* array);
double mxGetScalar(const mxArray* array);

/* libmx: constructors; new arrays are zero-filled. */
mxArray* mxCreateNumericArray_700(int ndim, const int* dims, mxClassID classid, mxComplexity flag);
mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag);

/* libmx: host memory; mxCalloc returns a zeroed block. */
void* mxCalloc(size_t count, size_t size);
void mxFree(void* block);

#ifdef __cplusplus
}
#endif

#endif
