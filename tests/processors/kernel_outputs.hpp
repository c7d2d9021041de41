// What a plug-in folder's tests/kernel_outputs.cpp gives the driver of
// kernel_outputs.cpp: its kernel's outputs on fixed inputs, each element as bits.
#ifndef PROCESSORS_KERNEL_OUTPUTS_HPP
#define PROCESSORS_KERNEL_OUTPUTS_HPP

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace processors {

// One kernel's outputs, in order, each element as the bits of its value.
struct Output {
    const char* kernel;
    std::vector<std::uint64_t> elements;
};

// A linear congruential generator: the same numbers from every standard library.
class Numbers {
public:
    explicit Numbers(std::uint32_t seed = 12345) : state_(seed) {}
    std::uint32_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 8;
    }
    // A double k / scale + offset with k below `range`: exact, so the inputs are too.
    double uniform(std::uint32_t range, double scale, double offset) {
        return static_cast<double>(next() % range) / scale + offset;
    }

private:
    std::uint32_t state_;
};

inline std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <class T>
void Append(std::vector<std::uint64_t>& to, const std::vector<T>& values) {
    for (const T v : values) {
        if constexpr (std::is_same_v<T, double>) {
            to.push_back(Bits(v));
        } else {
            to.push_back(static_cast<std::uint64_t>(static_cast<std::uint8_t>(v)));
        }
    }
}

// A side^3 volume with a source at about one voxel in seven.
inline std::vector<std::uint8_t> Volume(Numbers& numbers, int side) {
    std::vector<std::uint8_t> volume(static_cast<std::size_t>(side) * side * side);
    for (auto& v : volume) v = numbers.next() % 7 == 0;
    return volume;
}

// Defined by each plug-in folder's tests/kernel_outputs.cpp.
std::vector<Output> KernelOutputs();

}  // namespace processors

#endif
