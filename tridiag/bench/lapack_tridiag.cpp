// The Thomas routines against LAPACK's dgttrf + dgttrs on the same system.
//   lapack_tridiag <system.f64> n nrhs runs
// The file holds a (n), b (n-1), c (n-1) and then F (n x nrhs, column-major):
// main, upper and lower diagonals and the right-hand sides. Each side factors
// once and solves for every column. LAPACK works in place, so its inputs are
// restored before each run, outside the timed span: the times are those of the
// routines alone. Prints "thomas" and "lapack" (median seconds) and "difference",
// the largest |x_thomas - x_lapack| relative to the largest |x_lapack|.
#include <cmath>
#include <cstdint>
#include <exception>

#include "bench_driver.hpp"
#include "tridiagonal_thomas.hpp"

extern "C" {
void dgttrf_(const int* n, double* dl, double* d, double* du, double* du2, int* ipiv, int* info);
void dgttrs_(const char* trans, const int* n, const int* nrhs, const double* dl, const double* d,
             const double* du, const double* du2, const int* ipiv, double* b, const int* ldb,
             int* info, std::size_t trans_length);
}

int main(int argc, char** argv) try {
    if (argc != 5) throw std::runtime_error("usage: lapack_tridiag system.f64 n nrhs runs");
    const int n = bench::Arg(argv, 2), nrhs = bench::Arg(argv, 3), runs = bench::Arg(argv, 4);
    const std::size_t cells = std::size_t(n) * nrhs;
    const auto in = bench::ReadRaw<double>(argv[1], 3 * std::size_t(n) - 2 + cells);
    const double* a = in.data();
    const double* b = a + n;
    const double* c = b + n - 1;
    const double* f = c + n - 1;

    std::vector<double> l(n - 1), d(n), u(n - 1), x(cells);
    auto thomas = [&] {
        sev_tridiagonal_Thomas_decomposition(a, b, c, l.data(), d.data(), u.data(), n);
        for (int k = 0; k < nrhs; ++k)
            sev_tridiagonal_Thomas_solution(l.data(), d.data(), u.data(), f + std::size_t(k) * n,
                                            x.data() + std::size_t(k) * n, n);
    };
    std::vector<double> dl, dd, du, du2(n), xl;
    std::vector<int> ipiv(n);
    int info = 0;
    auto lapack = [&] {
        dgttrf_(&n, dl.data(), dd.data(), du.data(), du2.data(), ipiv.data(), &info);
        dgttrs_("N", &n, &nrhs, dl.data(), dd.data(), du.data(), du2.data(), ipiv.data(), xl.data(),
                &n, &info, 1);
    };

    // Alternating, so that both see the same machine.
    std::vector<double> thomas_seconds, lapack_seconds;
    for (int k = 0; k < runs; ++k) {
        thomas_seconds.push_back(bench::Seconds(thomas));
        dl.assign(c, c + n - 1);
        dd.assign(a, a + n);
        du.assign(b, b + n - 1);
        xl.assign(f, f + cells);
        lapack_seconds.push_back(bench::Seconds(lapack));
    }
    if (info != 0) throw std::runtime_error("LAPACK reports info " + std::to_string(info));

    double largest = 0, difference = 0;
    for (std::size_t i = 0; i < cells; ++i) {
        largest = std::max(largest, std::abs(xl[i]));
        difference = std::max(difference, std::abs(x[i] - xl[i]));
    }
    bench::Print("thomas", bench::Median(thomas_seconds));
    bench::Print("lapack", bench::Median(lapack_seconds));
    bench::Print("difference", difference / largest);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "lapack_tridiag: %s\n", e.what());
    return 1;
}
