// Loses one block on purpose: the sanitized build's test passes only when
// LeakSanitizer reports it, i.e. when leak detection is on for the tests.
#include <cstdio>

int* volatile lost;

int main() {
    lost = new int[16]{};
    lost = nullptr;
    std::puts("one block lost");
    return 0;
}
