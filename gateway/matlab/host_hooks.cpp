// The hooks of MATLAB-compatible hosts (host_hooks.hpp). The interrupt query is
// utIsInterruptPending, in the host's libut. The plug-ins import from libmx and
// libmex only, so it is looked up at run time among what the process has already
// loaded; a host without it offers no query, and nothing is polled. Errors are
// libmex's mexErrMsgIdAndTxt, which does not return.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#if defined(__GLIBC__) && defined(__x86_64__)
// dlsym's first version, which every glibc has (in libdl before 2.34, in libc
// since), rather than 2.34's: the plug-ins still load on systems older than that.
// MATLAB runs on x86-64 Linux alone; on other processors the .mexa64 serves the
// test host of the build machine, and takes the dlsym of the glibc it is built with.
__asm__(".symver dlsym,dlsym@GLIBC_2.2.5");
#endif

#include "host_hooks.hpp"
#include "mex.h"

namespace {

constexpr const char* kQueryName = "utIsInterruptPending";

void* look_up() {
#ifdef _WIN32
    const HMODULE ut = GetModuleHandleA("libut.dll");
    return ut ? reinterpret_cast<void*>(GetProcAddress(ut, kQueryName)) : nullptr;
#else
    return dlsym(RTLD_DEFAULT, kQueryName);
#endif
}

}  // namespace

base::InterruptQuery gateway::host_interrupt_query() {
    return reinterpret_cast<base::InterruptQuery>(look_up());
}

// MATLAB takes the outputs as they are.
void gateway::host_outputs_made(mxArray_tag* const*, int) {}

// An interrupted call ends with the plug-in's own error, "<plugin>:interrupted".
void gateway::host_raise(const PendingError& error) {
    mexErrMsgIdAndTxt(error.identifier, "%s", error.message);
}
