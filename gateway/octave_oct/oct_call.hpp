// The body of each plug-in's native Octave function: the DEFUN_DLD that the
// build generates for it (cmake/MexOctaveFunction.cmake) returns call().
#ifndef GATEWAY_OCT_CALL_HPP
#define GATEWAY_OCT_CALL_HPP

#include <octave/oct.h>

namespace gateway::oct {

// Calls the plug-in's mexFunction on views of the caller's arguments and
// returns the arrays that it set. A call that fails ends with Octave's error,
// "<identifier>" and "<name>: <message>", raised after everything the call
// owned is released; one that stopped at the user's Ctrl-C ends with Octave's
// own interrupt when that is still pending.
octave_value_list call(const char* name, const octave_value_list& args, int nargout);

}  // namespace gateway::oct

#endif
