// The two routines against LAPACK's dgttrf + dgttrs on the same diagonally
// dominant system, one right-hand side, n = 10^3 to 10^7, in one run.
//
// LAPACK works in place, so its side copies the diagonals and the right-hand
// side into its work arrays first (what a caller who keeps A and f must do);
// the routines here read their inputs and write separate outputs. Items per
// second are rows per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

#include "tridiagonal_thomas.hpp"

extern "C" {
void dgttrf_(const int* n, double* dl, double* d, double* du, double* du2, int* ipiv, int* info);
void dgttrs_(const char* trans, const int* n, const int* nrhs, const double* dl, const double* d,
             const double* du, const double* du2, const int* ipiv, double* b, const int* ldb,
             int* info, std::size_t trans_length);
}

namespace {

using Vec = std::vector<double>;

// A diagonally dominant system of order n: no pivoting is ever needed, so both
// sides do the same elimination.
struct System {
    Vec a, b, c, f;
};

const System& SystemOfOrder(std::size_t n) {
    static std::map<std::size_t, System> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    std::mt19937_64 rng(n);
    std::uniform_real_distribution<double> off(-1, 1), rest(0.1, 1);
    System s{Vec(n), Vec(n - 1), Vec(n - 1), Vec(n)};
    for (std::size_t k = 0; k + 1 < n; ++k) s.b[k] = off(rng), s.c[k] = off(rng);
    for (std::size_t k = 0; k < n; ++k) s.a[k] = 2 + rest(rng), s.f[k] = off(rng);
    return cache.emplace(n, std::move(s)).first->second;
}

void Rows(benchmark::State& state, std::size_t n) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void Copy(const Vec& from, Vec& to) { std::memcpy(to.data(), from.data(), from.size() * 8); }

// LAPACK's work arrays, and its two calls.
struct Lapack {
    explicit Lapack(std::size_t n)
        : n(static_cast<int>(n)), dl(n - 1), d(n), du(n - 1), du2(n), ipiv(n), x(n) {}
    void Factor(const System& s) {
        Copy(s.c, dl), Copy(s.a, d), Copy(s.b, du);
        int info = 0;
        dgttrf_(&n, dl.data(), d.data(), du.data(), du2.data(), ipiv.data(), &info);
        if (info != 0) throw std::runtime_error("dgttrf failed");
    }
    void Solve(const System& s) {
        Copy(s.f, x);
        const int one = 1;
        int info = 0;
        dgttrs_("N", &n, &one, dl.data(), d.data(), du.data(), du2.data(), ipiv.data(), x.data(),
                &n, &info, 1);
        if (info != 0) throw std::runtime_error("dgttrs failed");
    }
    int n;
    Vec dl, d, du, du2;
    std::vector<int> ipiv;
    Vec x;
};

struct Thomas {
    explicit Thomas(std::size_t n) : l(n - 1), d(n), u(n - 1), x(n) {}
    void Factor(const System& s) {
        sev_tridiagonal_Thomas_decomposition(s.a.data(), s.b.data(), s.c.data(), l.data(), d.data(),
                                             u.data(), d.size());
    }
    void Solve(const System& s) {
        sev_tridiagonal_Thomas_solution(l.data(), d.data(), u.data(), s.f.data(), x.data(),
                                        d.size());
    }
    Vec l, d, u, x;
};

// Factor and solve once per iteration.
template <class Solver>
void BM_FactorAndSolve(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const System& s = SystemOfOrder(n);
    Solver solver(n);
    for (auto _ : state) {
        solver.Factor(s);
        solver.Solve(s);
        benchmark::DoNotOptimize(solver.x.data());
        benchmark::ClobberMemory();
    }
    Rows(state, n);
}

template <class Solver>
void BM_Factor(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const System& s = SystemOfOrder(n);
    Solver solver(n);
    for (auto _ : state) {
        solver.Factor(s);
        benchmark::DoNotOptimize(solver.d.data());
        benchmark::ClobberMemory();
    }
    Rows(state, n);
}

template <class Solver>
void BM_Solve(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const System& s = SystemOfOrder(n);
    Solver solver(n);
    solver.Factor(s);
    for (auto _ : state) {
        solver.Solve(s);
        benchmark::DoNotOptimize(solver.x.data());
        benchmark::ClobberMemory();
    }
    Rows(state, n);
}

void Orders(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(1000, 10000000)->Unit(benchmark::kMicrosecond);
    b->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_FactorAndSolve<Thomas>)->Apply(Orders);
BENCHMARK(BM_FactorAndSolve<Lapack>)->Apply(Orders);
BENCHMARK(BM_Factor<Thomas>)->Apply(Orders);
BENCHMARK(BM_Factor<Lapack>)->Apply(Orders);
BENCHMARK(BM_Solve<Thomas>)->Apply(Orders);
BENCHMARK(BM_Solve<Lapack>)->Apply(Orders);

}  // namespace

BENCHMARK_MAIN();
