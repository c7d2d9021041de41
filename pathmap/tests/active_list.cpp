/*
 * Scans the list front to back for the least cost or for a given pixel; the earliest entry wins
 * ties, and a NaN cost is never chosen.
 */
#include "active_list.hpp"

std::int64_t fFindMinG(const SEntry* list, std::int64_t count) {
    float least = kSearchStart;
    std::int64_t result = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        if (list[i].g < least) {
            least = list[i].g;
            result = i;
        }
    }
    return result;
}

std::int64_t fFindLinInd(const SEntry* list, std::int64_t count, std::int64_t linInd) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (list[i].linInd == linInd) return i;
    }
    return -1;
}
