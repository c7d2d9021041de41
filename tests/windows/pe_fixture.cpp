// The entry point of the DLLs that the Windows export check must refuse
// (tests/windows/CMakeLists.txt): it calls libmx, and libmex unless
// PE_FIXTURE_WITHOUT_LIBMEX, as a plug-in does.
#include "mex.h"

extern "C" void mexExtra() {}

void mexFunction(int nlhs, mxArray* plhs[], [[maybe_unused]] int nrhs, const mxArray* /*prhs*/[]) {
    if (nlhs > 0) plhs[0] = mxCreateDoubleMatrix_700(1, 1, mxREAL);
#ifndef PE_FIXTURE_WITHOUT_LIBMEX
    if (nrhs != 0) mexErrMsgIdAndTxt("fixture:usage", "no inputs");
#endif
}
