// The outputs of one kernel on fixed inputs (its folder's tests/kernel_outputs.cpp),
// compared bit for bit with what they are on x86-64: a processor, a compiler or a
// flag that changes one rounding, one heap order or one step changes a hash here.
//   <folder>_kernel_outputs EXPECTED DUMPS [REFERENCE]
//   <folder>_kernel_outputs --write EXPECTED DUMPS
// EXPECTED   lines "<kernel> <hash>": the FNV-1a hashes of the x86-64 outputs
// DUMPS      a folder that this run writes <kernel>.txt into, an element a line (its
//            bits in hexadecimal, so that the file is the same on every byte order)
// REFERENCE  the DUMPS folder of an x86-64 run: with it, a kernel whose hash differs
//            is reported with its first differing element
// Exits 1 when a hash differs. With --write, EXPECTED is written instead: this run's
// hashes, the x86-64 ones when run there (target <folder>_kernel_outputs_update).
#include "kernel_outputs.hpp"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifndef MEX_PROCESSOR
#define MEX_PROCESSOR "this processor"
#endif

namespace {

using processors::Output;

std::string Hex(std::uint64_t bits) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, bits);
    return text;
}

std::uint64_t Fnv1a(const std::vector<std::uint64_t>& elements) {
    std::uint64_t hash = 14695981039346656037u;
    for (const std::uint64_t e : elements) {
        for (const char ch : Hex(e) + "\n") {
            hash ^= static_cast<unsigned char>(ch);
            hash *= 1099511628211u;
        }
    }
    return hash;
}

std::map<std::string, std::string> ReadExpected(const char* path) {
    std::map<std::string, std::string> expected;
    std::ifstream in(path);
    std::string kernel, hash;
    while (in >> kernel >> hash) expected[kernel] = hash;
    return expected;
}

void Dump(const Output& out, const std::string& folder) {
    std::ofstream file(folder + "/" + out.kernel + ".txt");
    for (const std::uint64_t e : out.elements) file << Hex(e) << '\n';
}

// Names the first element in which this run's output differs from the reference's.
void ReportFirstDifference(const Output& out, const std::string& reference) {
    std::ifstream file(reference + "/" + out.kernel + ".txt");
    std::string line;
    for (std::size_t i = 0; i < out.elements.size(); ++i) {
        if (!std::getline(file, line)) {
            std::printf("  the reference has %zu elements, here %zu\n", i, out.elements.size());
            return;
        }
        if (line != Hex(out.elements[i])) {
            std::printf("  first differing element: %zu of %zu, %s here, %s in %s\n", i,
                        out.elements.size(), Hex(out.elements[i]).c_str(), line.c_str(),
                        reference.c_str());
            return;
        }
    }
    std::printf("  no element differs from %s (the reference is not x86-64's?)\n",
                reference.c_str());
}

int Write(const char* path, const char* dumps) {
    std::ofstream file(path);
    for (const Output& out : processors::KernelOutputs()) {
        Dump(out, dumps);
        file << out.kernel << ' ' << Hex(Fnv1a(out.elements)) << '\n';
        std::printf("%s %s: %zu elements, hash written to %s\n", MEX_PROCESSOR, out.kernel,
                    out.elements.size(), path);
    }
    return file.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--write") return Write(argv[2], argv[3]);
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr,
                     "usage: <folder>_kernel_outputs EXPECTED DUMPS [REFERENCE]\n"
                     "       <folder>_kernel_outputs --write EXPECTED DUMPS\n");
        return 2;
    }
    const std::map<std::string, std::string> expected = ReadExpected(argv[1]);
    int status = 0;
    for (const Output& out : processors::KernelOutputs()) {
        Dump(out, argv[2]);
        const std::string hash = Hex(Fnv1a(out.elements));
        const auto want = expected.find(out.kernel);
        if (want != expected.end() && want->second == hash) {
            std::printf("%s %s: %zu elements as on x86-64\n", MEX_PROCESSOR, out.kernel,
                        out.elements.size());
            continue;
        }
        status = 1;
        std::printf("FAIL %s %s: hash %s, on x86-64 %s\n", MEX_PROCESSOR, out.kernel, hash.c_str(),
                    want == expected.end() ? "(none)" : want->second.c_str());
        if (argc == 4) ReportFirstDifference(out, argv[3]);
    }
    return status;
}
