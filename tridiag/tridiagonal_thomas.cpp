#include "tridiagonal_thomas.hpp"

#include "addressable.hpp"

// The loops carry the value of the previous row in a local rather than reading
// back what they just stored: the outputs may alias nothing, but the compiler
// cannot know that, and a reload would add a store-to-load round trip to the
// chain of dependent operations that bounds both routines. The values, and the
// order of every operation, are those of the plain recurrences.

namespace {

// Rows between two questions to the interrupt query: about a millisecond. The
// count runs beside the chain of dependent operations and adds nothing to it.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 16;

// Not inlined, here and in solve, so that each kind of poll is compiled on its own.
template <class Poll>
[[gnu::noinline]] bool decompose(const double* a, const double* b, const double* c, double* l,
                                 double* d, double* u, std::uint64_t n, Poll poll) {
    double pivot = a[0];
    d[0] = pivot;
    for (std::uint64_t k = 0; k + 1 < n; ++k) {
        if (poll.should_stop()) return false;
        const double upper = b[k];
        u[k] = upper;
        const double multiplier = c[k] / pivot;
        l[k] = multiplier;
        const double product = multiplier * upper;
        pivot = a[k + 1] - product;
        d[k + 1] = pivot;
    }
    return true;
}

// L*y = f into x, then U*x = y over it from the last row up: row i of the back
// substitution reads y[i] from x[i] just before it overwrites it with the solution.
template <class Poll>
[[gnu::noinline]] bool solve(const double* l, const double* d, const double* u, const double* f,
                             double* x, std::uint64_t n, Poll poll) {
    double forward = f[0];
    x[0] = forward;
    for (std::uint64_t k = 0; k + 1 < n; ++k) {
        if (poll.should_stop()) return false;
        const double product = forward * l[k];
        forward = f[k + 1] - product;
        x[k + 1] = forward;
    }

    double back = forward / d[n - 1];
    x[n - 1] = back;
    for (std::uint64_t i = n - 1; i-- > 0;) {
        if (poll.should_stop()) return false;
        const double product = back * u[i];
        const double difference = x[i] - product;
        back = difference / d[i];
        x[i] = back;
    }
    return true;
}

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool sev_tridiagonal_Thomas_decomposition(const double* a, const double* b, const double* c,
                                          double* l, double* d, double* u, std::uint64_t n,
                                          base::InterruptQuery interrupt) {
    if (n == 0) return true;
    base::require_addressable(sizeof(double), n);
    return base::with_interrupt_poll(
        interrupt, kPollPeriod, [&](auto poll) { return decompose(a, b, c, l, d, u, n, poll); });
}

// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool sev_tridiagonal_Thomas_solution(const double* l, const double* d, const double* u,
                                     const double* f, double* x, std::uint64_t n,
                                     base::InterruptQuery interrupt) {
    if (n == 0) return true;
    base::require_addressable(sizeof(double), n);
    return base::with_interrupt_poll(interrupt, kPollPeriod,
                                     [&](auto poll) { return solve(l, d, u, f, x, n, poll); });
}
