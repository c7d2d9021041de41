// The tables of refused calls that the host and Octave tests share, one per plug-in
// (<folder>/tests/refusals.txt, compiled into the test host): each row is a call of
// the plug-in and the error that it must end in.
//
//   plugin | outputs asked for | inputs | identifier | message [| host calls]
//
// The identifier is the part after "<plugin>:". Host calls, where given, are the
// host operations that the test host must see the call make, in order, separated by
// spaces (GNU Octave's tests leave them out). Lines that start with # are comments.
//
// Inputs, separated by spaces:
//   a number        a double scalar (NaN, Inf and -Inf too)
//   [A,B,...]       a row of those doubles
//   CLASS[DIMS]     an array of zeros of that class (double, single, logical,
//                   char, int8 ... uint64, cell, struct, function_handle: 1x1 only),
//                   "complex" for a complex double array, "sparse" for a sparse
//                   double matrix; DIMS are the sizes joined by "x": 5x5x5,
//                   0x3000000000 (no elements, so no memory, however large a dimension)
//   range[N]        the range 1:N (in the test host, a 1 x N double array)
//   eye[N]          the N x N identity, a diagonal matrix (in the test host, an
//                   N x N double array); neither takes memory until its elements
//                   are read, which a refused call must not do
#ifndef TESTHOST_REFUSALS_HPP
#define TESTHOST_REFUSALS_HPP

#include <string>
#include <vector>

#include "testhost.hpp"

namespace testhost {

// One plug-in's table: the file it comes from and its text.
struct RefusalTable {
    const char* file;
    const char* text;
};

// Makes the call of every row of the plug-in named `name` and returns what went
// otherwise, a line for each row that the plug-in did not refuse exactly as the
// row says: with that identifier, message and host calls, creating no output and
// leaving no host memory behind. Empty when every row held (a table without rows
// for the plug-in, or with a malformed one, is a problem too).
std::vector<std::string> refusal_problems(const Plugin& plugin, const std::string& name);

}  // namespace testhost

#endif
