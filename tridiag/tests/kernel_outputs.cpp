// The tridiagonal kernel's factors and solution of a fixed system, for tests/processors.
#include "kernel_outputs.hpp"

#include "tridiagonal_thomas.hpp"

namespace processors {

std::vector<Output> KernelOutputs() {
    Numbers numbers(0xadd128d9u);  // any fixed seed: kernel_outputs.txt hashes its outputs
    const std::size_t n = 1000;
    std::vector<double> a(n), b(n - 1), c(n - 1), f(n), l(n - 1), d(n), u(n - 1), x(n);
    for (auto& v : a) v = numbers.uniform(1000, 1000.0, 4.0);
    for (auto& v : b) v = numbers.uniform(1000, 1000.0, -0.5);
    for (auto& v : c) v = numbers.uniform(1000, 1000.0, -0.5);
    for (auto& v : f) v = numbers.uniform(20000, 1000.0, -10.0);
    sev_tridiagonal_Thomas_decomposition(a.data(), b.data(), c.data(), l.data(), d.data(), u.data(),
                                         n);
    sev_tridiagonal_Thomas_solution(l.data(), d.data(), u.data(), f.data(), x.data(), n);
    Output out{"tridiag", {}};
    for (const auto* v : {&l, &d, &u, &x}) Append(out.elements, *v);
    return {out};
}

}  // namespace processors
