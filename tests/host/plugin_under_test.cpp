// Compiled into each host test program, with the path of the plug-in it was built for.
#include <cstdlib>
#include <string>

#include "testhost.hpp"

const std::string& testhost::plugin_under_test_path() {
    static const std::string path = [] {
        const char* other = std::getenv("MEX_PLUGIN_UNDER_TEST");
        return std::string(other && *other ? other : MEX_PLUGIN_PATH);
    }();
    return path;
}

const testhost::Plugin& testhost::plugin_under_test() { return loaded(plugin_under_test_path()); }
