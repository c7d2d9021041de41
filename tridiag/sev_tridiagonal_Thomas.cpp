// Entry point of sev_tridiagonal_Thomas, which picks its mode by the number of inputs:
//   [l, d, u] = sev_tridiagonal_Thomas(a, b, c)   factors the tridiagonal matrix
//   x = sev_tridiagonal_Thomas(l, d, u, f)        solves with those factors
// Any other number of inputs returns at once with no outputs and no host call when
// no output is asked for, and is refused with the usage when one is.
#include <cstddef>
#include <cstdint>

#include "gateway.hpp"
#include "huge_pages.hpp"
#include "mex.h"
#include "scratch.hpp"
#include "sev_tridiagonal_Thomas_messages.hpp"
#include "tridiagonal_thomas.hpp"

namespace {

constexpr const char* kName = "sev_tridiagonal_Thomas";

// Output sizes travel to the host as 32-bit signed integers.
constexpr std::uint64_t kMaxOrder = 0x7fffffff;

// An input known to be a real double array, and its element count. Its elements
// are asked for (elements) once every size is checked and before the outputs are
// made: a host may expand an input to give them (GNU Octave a range or a diagonal
// matrix), which the outputs' check for room (host_outputs_made) must see.
struct Vector {
    const mxArray* array;
    std::uint64_t count;
};

const double* elements(const Vector& v) { return gateway::input_elements<double>(v.array); }

constexpr auto kRealDouble =
    gateway::InputRule(messages::kNotDouble.mnemonic)
        .of_classes(gateway::class_set(mxDOUBLE_CLASS), messages::kNotDouble.message)
        .real(messages::kComplex.message)
        .full(messages::kSparse.message);

Vector real_double(const mxArray* input) {
    gateway::require(input, kRealDouble);
    const std::uint64_t count = gateway::element_count(input);
    return {input, count};
}

// The order of the system, from the input that sets it.
std::uint64_t order_of(const Vector& v) {
    if (v.count > kMaxOrder) gateway::fail(messages::kOrderTooLarge);
    return v.count;
}

std::uint64_t off_diagonal(std::uint64_t n) { return n == 0 ? 0 : n - 1; }

// A new zero-filled rows x 1 double column, stored in its slot at once; its data block.
double* column(mxArray*& slot, std::uint64_t rows) {
    slot = mxCreateDoubleMatrix_700(static_cast<int>(rows), 1, mxREAL);
    return mxGetPr(slot);
}

// [l, d, u] = sev_tridiagonal_Thomas(a, b, c). Fills the slots that plhs has
// (one to three); factors beyond them are still needed by the recurrence, so they
// go to scratch memory, taken after the outputs: should it fail, the outputs
// already belong to the host and nothing is left behind. The kernel writes that
// memory whole, so a large block is advised for huge pages first.
void decompose(int nlhs, mxArray* plhs[], const mxArray* prhs[]) {
    const Vector a = real_double(prhs[0]), b = real_double(prhs[1]), c = real_double(prhs[2]);
    const std::uint64_t n = order_of(a);
    const std::uint64_t off = off_diagonal(n);
    if (b.count < off || c.count < off) gateway::fail(messages::kShortDecomposition);
    const double *pa = elements(a), *pb = elements(b), *pc = elements(c);

    constexpr int kFactors = 3;
    const std::uint64_t sizes[kFactors] = {off, n, off};  // l, d, u
    const int slots = nlhs < 1 ? 1 : nlhs;
    double* factors[kFactors];
    for (int k = 0; k < slots; ++k) factors[k] = column(plhs[k], sizes[k]);
    gateway::host_outputs_made(plhs, slots);

    std::uint64_t unasked = 0;
    for (int k = slots; k < kFactors; ++k) unasked += sizes[k];
    const base::ScratchArray<double> scratch(base::kProcessHeap, unasked);
    // The array holds `unasked` doubles, so their bytes fit in size_t.
    base::advise_huge_pages(scratch.get(), static_cast<std::size_t>(unasked) * sizeof(double));
    double* next = scratch.get();
    for (int k = slots; k < kFactors; ++k) {
        factors[k] = next;
        next += sizes[k];
    }

    gateway::call_kernel(sev_tridiagonal_Thomas_decomposition, pa, pb, pc, factors[0], factors[1],
                         factors[2], n);
}

// x = sev_tridiagonal_Thomas(l, d, u, f).
void solve(mxArray* plhs[], const mxArray* prhs[]) {
    const Vector l = real_double(prhs[0]), d = real_double(prhs[1]), u = real_double(prhs[2]),
                 f = real_double(prhs[3]);
    const std::uint64_t n = order_of(f);
    const std::uint64_t off = off_diagonal(n);
    if (d.count < n || l.count < off || u.count < off) gateway::fail(messages::kShortSolution);
    const double *pl = elements(l), *pd = elements(d), *pu = elements(u), *pf = elements(f);
    double* x = column(plhs[0], n);
    gateway::host_outputs_made(plhs, 1);
    gateway::call_kernel(sev_tridiagonal_Thomas_solution, pl, pd, pu, pf, x, n);
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs != 3 && nrhs != 4 && nlhs == 0) return;
    gateway::run(kName, [&] {
        if (nrhs == 3) {
            if (nlhs > 3) gateway::fail(messages::kDecompositionOutputs);
            decompose(nlhs, plhs, prhs);
        } else if (nrhs == 4) {
            if (nlhs > 1) gateway::fail(messages::kSolutionOutputs);
            solve(plhs, prhs);
        } else {
            gateway::fail(messages::kUsage);
        }
    });
}
