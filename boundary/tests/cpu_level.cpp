// Prints which of the boundary kernel's versions the loader chooses on this
// processor (the choice of binary_boundary_detection.cpp's target_clones, made
// from the same processor description): x86-64-v4, avx2 or default.
#include <cstdio>

int main() {
    __builtin_cpu_init();
    const char* level = __builtin_cpu_supports("x86-64-v4") ? "x86-64-v4"
                        : __builtin_cpu_supports("avx2")    ? "avx2"
                                                            : "default";
    std::puts(level);
    return 0;
}
