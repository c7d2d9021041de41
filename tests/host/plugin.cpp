// Loads a shipped plug-in (dlopen, or LoadLibrary on Windows) and calls its
// mexFunction as a host does.
#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "array.hpp"
#include "interrupts.hpp"
#include "testhost.hpp"

namespace testhost {
namespace {

#ifdef _WIN32
void* open_library(const std::string& path) { return LoadLibraryA(path.c_str()); }
std::string open_error() { return "LoadLibrary error " + std::to_string(GetLastError()); }
void* entry_point(void* handle) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), "mexFunction"));
}
void close_library(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
// RTLD_NOW makes a missing symbol fail here rather than in the middle of a call. RTLD_LOCAL keeps
// one plug-in's symbols from serving to resolve those of another.
void* open_library(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
// For use right after a failure only: dlerror returns null when there is no error to report, and a
// string cannot be built from null.
std::string open_error() { return dlerror(); }
void* entry_point(void* handle) { return dlsym(handle, "mexFunction"); }
void close_library(void* handle) { dlclose(handle); }
#endif

}  // namespace

bool CallResult::allocated() const {
    return std::any_of(calls.begin(), calls.end(), [](const std::string& op) {
        // rfind from position 0 is a prefix test, covering both array creators. The log is what
        // counts, so memory freed again before the call ended is still reported.
        return op.rfind("mxCreate", 0) == 0 || op == "mxCalloc";
    });
}

Plugin::Plugin(const std::string& path) : handle_(open_library(path)) {
    if (!handle_) throw std::runtime_error("cannot load " + path + ": " + open_error());
    entry_ = reinterpret_cast<decltype(entry_)>(entry_point(handle_));
    if (!entry_) {
        // The destructor does not run for an object whose constructor throws, so the library is
        // closed here.
        close_library(handle_);
        throw std::runtime_error("no mexFunction in " + path);
    }
}

Plugin::~Plugin() { close_library(handle_); }

const Plugin& loaded(const std::string& path) {
    // Never destroyed, so that no plug-in is unloaded before the process ends.
    static auto& plugins = *new std::map<std::string, std::unique_ptr<Plugin>>;
    // The lookup inserts an empty slot. If loading throws, the slot stays empty and the next
    // request for that path tries again.
    std::unique_ptr<Plugin>& plugin = plugins[path];
    if (!plugin) plugin = std::make_unique<Plugin>(path);
    return *plugin;
}

CallResult Plugin::call(int nlhs, const std::vector<const mxArray*>& inputs) const {
    std::vector<mxArray*> plhs(static_cast<size_t>(std::max(nlhs, 1)), nullptr);
    std::vector<const mxArray*> prhs(inputs);
    CallResult result;
    reset_calls();
    // The poll counter runs for the whole program, so the call's own polls are the difference
    // taken at the end.
    const std::size_t polls = interrupts::polls();
    try {
        entry_(nlhs, plhs.data(), static_cast<int>(prhs.size()), prhs.data());
    } catch (const HostError& e) {
        result.raised = true;
        result.identifier = e.identifier;
        result.message = e.message;
    }
    result.calls = calls();
    result.leaked_blocks = detail::release_blocks();
    result.polls = interrupts::polls() - polls;
    interrupts::interrupt_at_poll(0);  // an interrupt lasts for one call
    // Taken over even after an error, so outputs set before it are visible to the test and freed
    // with the result.
    for (mxArray* a : plhs) result.outputs.emplace_back(a);
    return result;
}

}  // namespace testhost
