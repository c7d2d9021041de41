// A fuzz input read as one call of a plug-in: how many outputs it asks for, its
// input arrays (any class, dimension vector and values) and, optionally, which
// host allocation of the call fails.
//
// Bytes are read front to back; a missing byte reads as 0.
//   nlhs % 5, nrhs % 6, fault (0xF8..0xFF: host allocation 1..8 of the call fails)
//   then per input: kind, ndim % 6, one code per dimension, one code per element
//   (all real parts, then all imaginary parts).
// kind: bits 0-4 pick the class from kClasses (modulo), bit 5 complex, bit 6 sparse
//   (an all-zero sparse double matrix of the first two dimensions).
// dimension code: below 0xEF the code modulo 16, else kLargeDimensions[code - 0xEF]
//   (the first, 2^31, is one more than the 32-bit host interface holds).
// element code: below 100 that integer, then kSpecialValues, then (from kRawCode)
//   the element's own bytes follow, as many as its size.
// An array with data keeps at most kMaxElements elements: beyond that its
// smallest dimension becomes 0, so huge dimensions survive, in empty arrays.
#ifndef ROBUSTNESS_FUZZ_CALL_HPP
#define ROBUSTNESS_FUZZ_CALL_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

#include "testhost.hpp"

namespace fuzz {

constexpr std::size_t kMaxElements = 4096;
constexpr int kMaxOutputs = 4;
constexpr int kMaxInputs = 5;
constexpr std::uint8_t kFirstFaultCode = 0xF8;
constexpr std::uint8_t kFirstLargeDimension = 0xEF;
constexpr std::uint8_t kFirstSpecialCode = 100;

extern const mxClassID kClasses[17];
extern const std::size_t kLargeDimensions[17];
extern const double kSpecialValues[20];
constexpr std::uint8_t kRawCode = kFirstSpecialCode + 20;

struct Call {
    int nlhs = 0;
    std::vector<testhost::Array> inputs;
    std::size_t failing_allocation = 0;  // 0: none

    std::vector<const mxArray*> arguments() const;
};

Call Decode(const std::uint8_t* data, std::size_t size);

// Writes the bytes that Decode reads back as the described call: for seeds.
class Encoder {
public:
    Encoder(int nlhs, int nrhs, std::size_t failing_allocation = 0);
    // Values are given as doubles, converted to the class as Decode converts them;
    // values without a short code are written as raw element bytes.
    Encoder& Array(mxClassID classid, const std::vector<std::size_t>& dims,
                   const std::vector<double>& values = {}, bool complex = false);
    Encoder& Sparse(std::size_t rows, std::size_t cols);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    void Value(mxClassID classid, double value);
    std::vector<std::uint8_t> bytes_;
};

}  // namespace fuzz

#endif
