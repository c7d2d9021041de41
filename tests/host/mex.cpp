// Stand-in libmex: the error call ends the plug-in's call by throwing HostError.
#include <cstdarg>
#include <cstdio>

#include "array.hpp"
#include "testhost.hpp"

namespace {
[[noreturn]] void raise_formatted(const char* identifier, const char* format, va_list args) {
    char message[1024];
    std::vsnprintf(message, sizeof message, format, args);
    testhost::detail::raise(identifier, message);
}
}  // namespace

extern "C" {

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
    testhost::detail::log_call("mexErrMsgIdAndTxt");
    va_list args;
    va_start(args, format);
    raise_formatted(identifier, format, args);
}

}  // extern "C"
