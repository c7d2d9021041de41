// sev_tridiagonal_Thomas out of memory (tests/robustness/out_of_memory_test.cpp): its
// outputs, and the scratch from the process where fewer outputs are asked for than
// the kernel fills; a solution takes no memory besides its output.
#include "out_of_memory.hpp"

#include <vector>

namespace {

using testhost::Array;

std::vector<Array> Diagonals(int count) {
    std::vector<Array> in;
    for (int k = 0; k < count; ++k) {
        in.push_back(
            oom::Filled(mxDOUBLE_CLASS, {64, 1}, [k](int i) { return k == 1 ? 4.0 : 1.0 + i; }));
    }
    return in;
}

const bool kRegistered = oom::Register({
    {"tridiag_factors", "sev_tridiagonal_Thomas", 3, [] { return Diagonals(3); }, 3, false, false},
    {"tridiag_one_factor", "sev_tridiagonal_Thomas", 1, [] { return Diagonals(3); }, 1, false,
     true},
    {"tridiag_solution", "sev_tridiagonal_Thomas", 1, [] { return Diagonals(4); }, 1, false, false},
});

}  // namespace
