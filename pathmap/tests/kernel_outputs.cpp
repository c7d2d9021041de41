// The path-map kernel's outputs on a fixed cost image, for tests/processors.
#include "kernel_outputs.hpp"

#include "heap_scratch.hpp"
#include "path_map.hpp"

namespace processors {

std::vector<Output> KernelOutputs() {
    Numbers numbers(0x6ee2e639u);  // any fixed seed: kernel_outputs.txt hashes its outputs
    const std::int64_t rows = 300, cols = 200;
    std::vector<double> image(static_cast<std::size_t>(rows * cols));
    for (auto& v : image) v = numbers.uniform(1000, 100.0, 0.5);
    std::vector<std::int8_t> dx(image.size()), dy(image.size());
    fSeededPathMap(image.data(), rows, cols, 77, 123, 10000.0, dx.data(), dy.data(), kHeapScratch);
    Output out{"pathmap", {}};
    Append(out.elements, dx);
    Append(out.elements, dy);
    return {out};
}

}  // namespace processors
