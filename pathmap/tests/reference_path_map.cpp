#include "reference_path_map.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "active_list.hpp"
#include "path_map.hpp"

namespace {

constexpr std::size_t kListCapacity = 10000;

}  // namespace

void fSeededPathMapReference(const double* image, std::int16_t rows, std::int16_t cols,
                             std::int16_t seedX, std::int16_t seedY, double radius, std::int8_t* dx,
                             std::int8_t* dy) {
    const std::int64_t pixels = static_cast<std::int64_t>(rows) * cols;
    std::vector<std::uint8_t> visited(static_cast<std::size_t>(std::max<std::int64_t>(pixels, 0)));
    std::vector<SEntry> list(kListCapacity);
    const std::int64_t limit = expansion_limit(radius, pixels);

    list[0] = SEntry{seedX, seedY, static_cast<std::int64_t>(seedX) * rows + seedY, 0.0f};
    std::int64_t count = 1;
    if (limit <= 0) return;

    for (std::int64_t expansions = 0;;) {
        const std::int64_t s = fFindMinG(list.data(), count);
        const SEntry current = list[s];
        --count;
        list[s] = list[count];
        visited[current.linInd] = 1;

        const int cx = current.x, cy = current.y;
        const int x0 = cx <= 0 ? 0 : cx - 1, x1 = std::min(cx + 1, cols - 1);
        const int y0 = cy <= 0 ? 0 : cy - 1, y1 = std::min(cy + 1, rows - 1);
        for (int nx = x0; nx <= x1; ++nx) {
            for (int ny = y0; ny <= y1; ++ny) {
                const std::int64_t n = ny + static_cast<std::int64_t>(nx) * rows;
                if (visited[n]) continue;
                const float weight = kStepWeight[std::abs(nx - cx) + std::abs(ny - cy) == 1];
                const float ng = static_cast<float>(image[n]) * weight + current.g;
                const auto pointBack = [&] {
                    dx[n] = static_cast<std::int8_t>(cx - nx);
                    dy[n] = static_cast<std::int8_t>(cy - ny);
                };
                const std::int64_t k = fFindLinInd(list.data(), count, n);
                if (k < 0) {
                    if (static_cast<std::size_t>(count) == list.size())
                        list.resize(2 * list.size());
                    list[count] =
                        SEntry{static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny), n, ng};
                    ++count;
                    pointBack();
                } else if (list[k].g > ng) {
                    list[k].g = ng;
                    pointBack();
                }
            }
        }
        if (count == 0) break;
        if (++expansions >= limit) break;
    }
}
