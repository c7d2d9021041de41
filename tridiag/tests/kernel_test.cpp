/*
 * Checks the factorisation and solution routines for tridiagonal systems on results that can be
 * stated exactly and on random data. Two helpers size the output arrays, call the kernel and
 * expect it to report completion, so a test can pass the factors from one straight to the other.
 * Tests that need guard elements, aliasing or null pointers call the kernel directly instead.
 * Exactness is judged by comparing bit patterns with a plain recurrence written here, and accuracy
 * by a residual scaled to rounding units. Random tests draw from one generator with a fixed seed,
 * so the order of the draws decides the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "never_interrupted.hpp"
#include "tridiagonal_thomas.hpp"

namespace {

using Vec = std::vector<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Without the test for zero, n - 1 would wrap to the largest size and the allocation would fail.
std::size_t OffDiagonal(std::size_t n) { return n == 0 ? 0 : n - 1; }

struct Factors {
    Vec l, d, u;
};

// The order comes from a alone, so b and c must each hold at least n - 1 elements. A false return
// fails the test but the factors are still handed back, as EXPECT_TRUE does not leave the
// function.
Factors Decompose(const Vec& a, const Vec& b, const Vec& c,
                  base::InterruptQuery interrupt = nullptr) {
    const std::size_t n = a.size();
    Factors f{Vec(OffDiagonal(n)), Vec(n), Vec(OffDiagonal(n))};
    EXPECT_TRUE(sev_tridiagonal_Thomas_decomposition(a.data(), b.data(), c.data(), f.l.data(),
                                                     f.d.data(), f.u.data(), n, interrupt));
    return f;
}

Vec Solve(const Factors& f, const Vec& rhs, base::InterruptQuery interrupt = nullptr) {
    Vec x(rhs.size());
    EXPECT_TRUE(sev_tridiagonal_Thomas_solution(f.l.data(), f.d.data(), f.u.data(), rhs.data(),
                                                x.data(), rhs.size(), interrupt));
    return x;
}

// Bit patterns: equal only when the doubles are identical (NaNs and signed zeros included).
std::vector<std::uint64_t> Bits(const Vec& v) {
    std::vector<std::uint64_t> bits(v.size());
    // An empty vector may give a null pointer, which memcpy must not receive even for zero bytes.
    if (!v.empty()) std::memcpy(bits.data(), v.data(), v.size() * sizeof(double));
    return bits;
}

// By hand: l = 4/2 = 2, pivot 5 - 2*1 = 3, l = 6/3 = 2, pivot 11 - 2*2 = 7. Forward substitution
// gives 4, 12, 21; backward gives 21/7 = 3, (12 - 3*2)/3 = 2, (4 - 2*1)/2 = 1. Every step is exact
// in binary, so plain equality is enough.
TEST(ThomasKernel, WorkedExampleIsExact) {
    const Vec a{2, 5, 11}, b{1, 2}, c{4, 6}, f{4, 20, 45};
    const Factors fac = Decompose(a, b, c);
    EXPECT_EQ(fac.l, (Vec{2, 2}));
    EXPECT_EQ(fac.d, (Vec{2, 3, 7}));
    EXPECT_EQ(fac.u, (Vec{1, 2}));
    EXPECT_EQ(Solve(fac, f), (Vec{1, 2, 3}));
}

TEST(ThomasKernel, WritesNothingBeyondItsOutputs) {
    const Vec a{2, 5, 11}, b{1, 2}, c{4, 6};
    Vec l(3, -9), d(4, -9), u(3, -9);  // one guard element each
    sev_tridiagonal_Thomas_decomposition(a.data(), b.data(), c.data(), l.data(), d.data(), u.data(),
                                         3);
    EXPECT_EQ(l, (Vec{2, 2, -9}));
    EXPECT_EQ(d, (Vec{2, 3, 7, -9}));
    EXPECT_EQ(u, (Vec{1, 2, -9}));
    Vec x(4, -9);
    const Vec f{4, 20, 45};
    sev_tridiagonal_Thomas_solution(l.data(), d.data(), u.data(), f.data(), x.data(), 3);
    EXPECT_EQ(x, (Vec{1, 2, 3, -9}));
}

TEST(ThomasKernel, SolvesInPlaceOverTheRightHandSide) {
    const Factors fac = Decompose({2, 5, 11}, {1, 2}, {4, 6});
    // This works because the forward pass reads f[k + 1] before it stores x[k + 1], and the
    // backward pass reads only x.
    Vec fx{4, 20, 45};
    sev_tridiagonal_Thomas_solution(fac.l.data(), fac.d.data(), fac.u.data(), fx.data(), fx.data(),
                                    3);
    EXPECT_EQ(fx, (Vec{1, 2, 3}));
}

TEST(ThomasKernel, ZeroPivotSpreadsInfinitiesAndNaNs) {
    // The multiplier is 1/0 = inf and the next pivot 1 - inf*1 = -inf. In the solution the forward
    // value becomes 1 - inf = -inf, then -inf/-inf is NaN, which the back substitution carries
    // into x[0].
    const Factors fac = Decompose({0, 1}, {1}, {1});
    EXPECT_EQ(fac.l, (Vec{kInf}));
    EXPECT_EQ(Bits(fac.d), Bits({0.0, -kInf}));  // +0, not -0
    EXPECT_EQ(fac.u, (Vec{1}));
    const Vec x = Solve(fac, {1, 1});
    ASSERT_EQ(x.size(), 2u);
    EXPECT_TRUE(std::isnan(x[0]));
    EXPECT_TRUE(std::isnan(x[1]));
}

// Null pointers stand for the inputs that must not be read and the outputs that
// must not be written.
TEST(ThomasKernel, OrderOneReadsOnlyTheDiagonal) {
    const double a = -3.5;
    double d = 0;
    sev_tridiagonal_Thomas_decomposition(&a, nullptr, nullptr, nullptr, &d, nullptr, 1);
    EXPECT_EQ(d, -3.5);

    struct Case {
        double d, f, x;
    };
    // With one row neither loop runs and the solution is just f / d, so the sign of a zero pivot
    // decides the sign of the infinity.
    for (const Case& c : {Case{2, 7, 3.5}, {3, 1, 1.0 / 3}, {0, 1, kInf}, {-0.0, 1, -kInf}}) {
        double x = 99;
        sev_tridiagonal_Thomas_solution(nullptr, &c.d, nullptr, &c.f, &x, 1);
        EXPECT_EQ(x, c.x) << c.f << " / " << c.d;
    }
}

// Null inputs, so that a read would crash; outputs that must keep their sentinels.
TEST(ThomasKernel, OrderZeroTouchesNothing) {
    Vec out(4, 99);
    EXPECT_TRUE(sev_tridiagonal_Thomas_decomposition(nullptr, nullptr, nullptr, &out[0], &out[1],
                                                     &out[2], 0, &NeverInterrupted));
    EXPECT_TRUE(sev_tridiagonal_Thomas_solution(nullptr, nullptr, nullptr, nullptr, &out[3], 0,
                                                &NeverInterrupted));
    EXPECT_EQ(out, Vec(4, 99));
}

// The Thomas recurrences element by element through the arrays: an independent
// computation in the same order of operations.
Factors OracleDecompose(const Vec& a, const Vec& b, const Vec& c) {
    const std::size_t n = a.size();
    // Needs n of at least 1, since n - 1 is unsigned.
    Factors f{Vec(n - 1), Vec(n), Vec(n - 1)};
    f.d[0] = a[0];
    for (std::size_t k = 0; k + 1 < n; ++k) {
        f.u[k] = b[k];
        f.l[k] = c[k] / f.d[k];
        f.d[k + 1] = a[k + 1] - f.l[k] * b[k];
    }
    return f;
}

Vec OracleSolve(const Factors& f, const Vec& rhs) {
    const std::size_t n = rhs.size();
    Vec y(n), x(n);
    y[0] = rhs[0];
    for (std::size_t k = 0; k + 1 < n; ++k) y[k + 1] = rhs[k + 1] - y[k] * f.l[k];
    x[n - 1] = y[n - 1] / f.d[n - 1];
    // The test compares i before decrementing it, so the body runs from n - 2 down to 0 and not at
    // all for n = 1.
    for (std::size_t i = n - 1; i-- > 0;) x[i] = (y[i] - x[i + 1] * f.u[i]) / f.d[i];
    return x;
}

Vec Random(std::mt19937_64& rng, std::size_t n, double lo, double hi) {
    std::uniform_real_distribution<double> dist(lo, hi);
    Vec v(n);
    for (double& e : v) e = dist(rng);
    return v;
}

// General (not dominant) matrices, so that any other order of operations would
// round differently somewhere; a few zero pivots carry non-finite values along.
// Half of the trials through the polled routines.
TEST(ThomasKernel, MatchesTheRecurrencesBitForBit) {
    std::mt19937_64 rng(2024);
    for (int trial = 0; trial < 300; ++trial) {
        // The last ten trials may be long enough to pass the 2^16 rows between two questions to
        // the interrupt query; the others have at most 200 rows.
        const std::size_t n = trial < 290 ? 1 + rng() % 200 : 1 + rng() % 200000;
        const Vec a = Random(rng, n, -2, 2);
        Vec b = Random(rng, n - 1, -2, 2), c = Random(rng, n - 1, -2, 2);
        const Vec f = Random(rng, n, -10, 10);
        // For n = 2 the index n / 2 = 1 would lie past the single off-diagonal element, hence n >
        // 2.
        if (trial % 50 == 0 && n > 2) b[n / 2] = c[n / 2] = 0;  // splits the system
        const base::InterruptQuery interrupt = trial % 2 ? &NeverInterrupted : nullptr;
        const Factors got = Decompose(a, b, c, interrupt), want = OracleDecompose(a, b, c);
        ASSERT_EQ(Bits(got.l), Bits(want.l)) << "n " << n;
        ASSERT_EQ(Bits(got.d), Bits(want.d)) << "n " << n;
        ASSERT_EQ(Bits(got.u), Bits(want.u)) << "n " << n;
        // The factors were just found identical, so a difference here comes from the
        // substitutions.
        ASSERT_EQ(Bits(Solve(got, f, interrupt)), Bits(OracleSolve(want, f))) << "n " << n;
    }
    // The pivots are 0, then 0 - inf = -inf, then 1 - (-0) = 1, as 1/-inf is -0: a finite pivot
    // follows an infinite one.
    const Factors zero = Decompose({0, 0, 1}, {1, 1}, {1, 1});
    ASSERT_EQ(Bits(zero.d), Bits(OracleDecompose({0, 0, 1}, {1, 1}, {1, 1}).d));
    ASSERT_EQ(Bits(Solve(zero, {1, 2, 3})), Bits(OracleSolve(zero, {1, 2, 3})));
}

// norm(A*x - f) / (norm(A) * norm(x) * eps) in the infinity norm.
double ScaledResidual(const Vec& a, const Vec& b, const Vec& c, const Vec& x, const Vec& f) {
    const std::size_t n = a.size();
    double residual = 0, norm_a = 0, norm_x = 0;
    for (std::size_t k = 0; k < n; ++k) {
        double row = a[k] * x[k], row_sum = std::fabs(a[k]);
        // The first row has no left neighbour and the last no right one.
        if (k > 0) row += c[k - 1] * x[k - 1], row_sum += std::fabs(c[k - 1]);
        if (k + 1 < n) row += b[k] * x[k + 1], row_sum += std::fabs(b[k]);
        residual = std::max(residual, std::fabs(row - f[k]));
        norm_a = std::max(norm_a, row_sum);
        norm_x = std::max(norm_x, std::fabs(x[k]));
    }
    return residual / (norm_a * norm_x * std::numeric_limits<double>::epsilon());
}

TEST(ThomasKernel, SolvesDiagonallyDominantSystemsToRoundingLevel) {
    std::mt19937_64 rng(7);
    double worst = 0;
    for (std::size_t n : {1, 2, 3, 10, 100, 1000, 100000, 1000000}) {
        // With f in [-1, 1], x shrinks as the matrix grows, so norm(A) * norm(x) keeps its
        // magnitude and one bound serves all scales.
        for (double scale : {1e-150, 1.0, 1e150}) {
            Vec b = Random(rng, n - 1, -scale, scale), c = Random(rng, n - 1, -scale, scale);
            Vec a = Random(rng, n, 0.01 * scale, scale);
            for (std::size_t k = 0; k < n; ++k) {
                const double off =
                    (k > 0 ? std::fabs(c[k - 1]) : 0) + (k + 1 < n ? std::fabs(b[k]) : 0);
                // Each diagonal element exceeds the sum of its neighbours by at least about 0.01 *
                // scale, which keeps the pivots away from zero without row exchanges. The random
                // sign gives pivots of both signs.
                a[k] = (rng() % 2 ? 1 : -1) * (a[k] + off);
            }
            const Vec f = Random(rng, n, -1, 1);
            const Vec x = Solve(Decompose(a, b, c), f);
            const double r = ScaledResidual(a, b, c, x, f);
            worst = std::max(worst, r);
            EXPECT_LT(r, 4.0) << "n " << n << " scale " << scale;
        }
    }
    RecordProperty("worst_scaled_residual", std::to_string(worst));
}

}  // namespace
