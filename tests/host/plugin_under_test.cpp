// Compiled into each host test program, with the path of the plug-in it was built for.
#include "testhost.hpp"

const testhost::Plugin& testhost::plugin_under_test() { return loaded(MEX_PLUGIN_PATH); }
