// The bookkeeping of the fault injectors (heap_fault_plan.hpp, heap_faults.hpp).
#include "heap_fault_plan.hpp"

#include <cstddef>
#include <cstdlib>

#include "heap_faults.hpp"

namespace testhost::heap {
namespace {

std::size_t countdown = 0;  // plug-in requests until the one that fails; 0: none
bool fail_onwards = false;  // every request after that one fails too
bool armed_failure_happened = false;
std::size_t request_count = 0;
constexpr int kTracked = 256;
void* tracked[kTracked];  // plug-in blocks and mappings not yet released
int tracked_count = 0;

}  // namespace

bool plan::Fails() {
    ++request_count;
    if (armed_failure_happened && fail_onwards) return true;
    if (countdown > 0 && --countdown == 0) {
        armed_failure_happened = true;
        return true;
    }
    return false;
}

void plan::Track(void* p) {
    if (tracked_count == kTracked) std::abort();
    tracked[tracked_count++] = p;
}

void plan::Untrack(void* p) {
    for (int i = 0; i < tracked_count; ++i) {
        if (tracked[i] == p) {
            tracked[i] = tracked[--tracked_count];
            return;
        }
    }
}

void plan::Moved(void* from, void* to) {
    for (int i = 0; i < tracked_count; ++i) {
        if (tracked[i] == from) tracked[i] = to;
    }
}

void arm(std::size_t nth) {
    countdown = nth;
    fail_onwards = false;
    armed_failure_happened = false;
}
void arm_from(std::size_t nth) {
    arm(nth);
    fail_onwards = true;
}
bool failed() { return armed_failure_happened; }
std::size_t requests() { return request_count; }
int live() { return tracked_count; }

}  // namespace testhost::heap
