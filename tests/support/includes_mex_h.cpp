// A kernel source that includes the host interface: it must not build, since a
// kernel sees only the kernels' layer (base/). Built by kernel_cannot_include_mex_h.
#include "mex.h"
