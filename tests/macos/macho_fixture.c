/* The plug-in that tests/macos/check_macho_test.sh links for macOS: mexFunction,
 * exported as gateway/common/mex.h declares it, calling libmx and libmex as a plug-in
 * does. With MACHO_FIXTURE_NO_ENTRY it has no mexFunction; with
 * MACHO_FIXTURE_EXTRA_EXPORT a second function is exported too. */
#include "mex.h"

#ifdef MACHO_FIXTURE_EXTRA_EXPORT
GATEWAY_EXPORT void mexExtra(void) {}
#endif

#ifndef MACHO_FIXTURE_NO_ENTRY
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    (void)prhs;
    if (nrhs != 0) mexErrMsgIdAndTxt("fixture:usage", "no inputs");
    if (nlhs > 0) plhs[0] = mxCreateDoubleMatrix_700(1, 1, mxREAL);
}
#endif
