// Thomas algorithm for tridiagonal systems A*x = f: factorisation A = L*U without
// pivoting, and the solution of a system with those factors. Every operation is
// one double precision operation in a fixed order, so results are reproducible
// bit for bit. Zero pivots are not detected: they give infinities and NaNs by
// IEEE 754 rules. n = 0 reads and writes nothing; an n whose doubles no array
// here can hold (addressable.hpp: on a 32-bit platform 2^28 or more) throws
// std::bad_alloc before anything is read or written.
//
// Both routines ask `interrupt` now and then (null: never); when it says stop they
// return false at once, their outputs part written. True: the work is complete.
#ifndef TRIDIAG_TRIDIAGONAL_THOMAS_HPP
#define TRIDIAG_TRIDIAGONAL_THOMAS_HPP

#include <cstdint>

#include "interrupt_poll.hpp"

// Factors the tridiagonal matrix of order n into a unit lower bidiagonal L and an
// upper bidiagonal U. For n = 1, b and c are not read and l and u not written.
//   a: n doubles, main diagonal A(k, k); read only.
//   b: n - 1 doubles, upper diagonal A(k, k+1); read only.
//   c: n - 1 doubles, lower diagonal A(k+1, k); read only.
//   l: n - 1 doubles; on exit the multipliers L(k+1, k).
//   d: n doubles; on exit the pivots U(k, k).
//   u: n - 1 doubles; on exit U(k, k+1), a copy of b.
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool sev_tridiagonal_Thomas_decomposition(const double* a, const double* b, const double* c,
                                          double* l, double* d, double* u, std::uint64_t n,
                                          base::InterruptQuery interrupt = nullptr);

// Solves L*U*x = f with the factors above, by forward substitution into x, then
// back substitution over it; no memory besides x. For n = 1, l and u are not read.
//   l: n - 1 doubles, multipliers; read only.
//   d: n doubles, pivots; read only.
//   u: n - 1 doubles, upper diagonal of U; read only.
//   f: n doubles, right-hand side; read only.
//   x: n doubles; on exit the solution (the forward substitution's values on the way).
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool sev_tridiagonal_Thomas_solution(const double* l, const double* d, const double* u,
                                     const double* f, double* x, std::uint64_t n,
                                     base::InterruptQuery interrupt = nullptr);

#endif
