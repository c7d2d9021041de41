// Loads a shipped plug-in with dlopen and calls its mexFunction as a host does.
#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

#include "array.hpp"
#include "testhost.hpp"

namespace testhost {

bool CallResult::allocated() const {
    return std::any_of(calls.begin(), calls.end(), [](const std::string& op) {
        return op.rfind("mxCreate", 0) == 0 || op == "mxCalloc";
    });
}

Plugin::Plugin(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    entry_ = reinterpret_cast<decltype(entry_)>(dlsym(handle_, "mexFunction"));
    if (!entry_) {
        dlclose(handle_);
        throw std::runtime_error("no mexFunction in " + path);
    }
}

Plugin::~Plugin() { dlclose(handle_); }

CallResult Plugin::call(int nlhs, const std::vector<const mxArray*>& inputs) const {
    std::vector<mxArray*> plhs(static_cast<size_t>(std::max(nlhs, 1)), nullptr);
    std::vector<const mxArray*> prhs(inputs);
    CallResult result;
    reset_calls();
    try {
        entry_(nlhs, plhs.data(), static_cast<int>(prhs.size()), prhs.data());
    } catch (const HostError& e) {
        result.raised = true;
        result.identifier = e.identifier;
        result.message = e.message;
    }
    result.calls = calls();
    result.leaked_blocks = detail::release_blocks();
    for (mxArray* a : plhs) result.outputs.emplace_back(a);
    return result;
}

}  // namespace testhost
