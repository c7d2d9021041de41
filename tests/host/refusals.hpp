// The table of refused calls that the host and Octave tests share
// (tests/refusals.txt, compiled into the test host): each row is a call of a
// plug-in and the error that it must end in.
#ifndef TESTHOST_REFUSALS_HPP
#define TESTHOST_REFUSALS_HPP

#include <string>
#include <vector>

#include "testhost.hpp"

namespace testhost {

// Makes the call of every row of the plug-in named `name` and returns what went
// otherwise, a line for each row that the plug-in did not refuse exactly as the
// row says: with that identifier and message, creating no output and leaving no
// host memory behind. Empty when every row held (a table without rows for the
// plug-in, or with a malformed one, is a problem too).
std::vector<std::string> refusal_problems(const Plugin& plugin, const std::string& name);

}  // namespace testhost

#endif
