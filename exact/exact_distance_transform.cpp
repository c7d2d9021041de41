// Exact Euclidean distance transform: squared distances along the first dimension,
// then lower envelopes of parabolas along the others (Meijster, Roerdink and
// Hesselink's separable scheme), in exact integers or in the spacing's doubles.
#include "exact_distance_transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "addressable.hpp"
#include "scratch.hpp"

namespace {

using Index = std::int64_t;

// Lines of the second and third passes are gathered this many at a time, so that
// each read and write of the volume covers whole cache lines.
constexpr Index kBlockLines = 16;
// Elements between two questions to the interrupt query.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 20;

// ---- Exact 128-bit comparisons for the rounded square root ----

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// The full product of a and b, from 32-bit halves (no 128-bit type on 32-bit targets).
Wide Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xffffffffU, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xffffffffU, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffU)};
}

bool Less(const Wide& a, const Wide& b) {
    return a.high < b.high || (a.high == b.high && a.low < b.low);
}

// Whether n < m^2, m the midpoint of adjacent doubles below and above, each at
// least 2^26 (so that both are whole multiples of 2^-26): in units of 2^-27,
// m is the integer below+above scaled by 2^26, and n is compared as n * 2^54.
bool BelowMidpointSquare(std::uint64_t n, double below, double above) {
    const auto k = static_cast<std::uint64_t>(std::ldexp(below, 26)) +
                   static_cast<std::uint64_t>(std::ldexp(above, 26));
    return Less({n >> 10, n << 54}, Multiply(k, k));
}

// ---- The two arithmetics of the passes ----

// Unit spacing: squared distances as exact 64-bit integers. The largest sum of
// three squares of lengths below 2^31 is below 2^64 - 2^62.
struct IntegerSquares {
    using Value = std::uint64_t;
    static constexpr Value kNone = std::numeric_limits<Value>::max();

    Value step(Index d) const { return static_cast<Value>(d) * static_cast<Value>(d); }
    // f + (x - at)^2 for the parabola of vertex `at` and height f.
    Value at(Value f, Index at, Index x) const { return f + step(x - at); }
    // The first x above `from` (up to n) at which parabola (u, fu) lies strictly
    // below parabola (i, fi), i < u, from the floor of their crossing.
    Index first_below(Index i, Value fi, Index u, Value fu, Index from, Index n) const {
        const Value a = fu + step(u), b = fi + step(i);
        const auto twice = static_cast<Value>(2 * (u - i));
        Index w;
        if (a >= b) {
            const Value crossing = (a - b) / twice;
            if (crossing >= static_cast<Value>(n)) return n;
            w = static_cast<Index>(crossing) + 1;
        } else {
            const Value up = (b - a + twice - 1) / twice;  // ceil, so -up is the floor
            w = up > static_cast<Value>(n) ? -n : 1 - static_cast<Index>(up);
        }
        return std::max(w, from);
    }
    double distance(Value v) const {
        return v == kNone ? std::numeric_limits<double>::infinity() : RoundedSquareRoot(v);
    }
};

// A spacing: squared lengths in doubles, (d * s)^2 for a step of d elements.
struct SpacedSquares {
    using Value = double;
    static constexpr Value kNone = std::numeric_limits<double>::infinity();
    double s;

    Value step(Index d) const {
        const double length = static_cast<double>(d) * s;
        return length * length;
    }
    Value at(Value f, Index at, Index x) const { return f + step(x - at); }
    // As IntegerSquares::first_below, judged by the values each parabola gives:
    // a first guess from the real crossing, moved to where the computed values turn.
    Index first_below(Index i, Value fi, Index u, Value fu, Index from, Index n) const {
        const auto below = [&](Index x) { return at(fu, u, x) < at(fi, i, x); };
        const double crossing = 0.5 * static_cast<double>(u + i) +
                                (fu - fi) / (2.0 * s * s * static_cast<double>(u - i));
        Index w = n;
        if (crossing < static_cast<double>(n)) {  // false for NaN too: then walk from n
            w = std::max(from, static_cast<Index>(std::floor(std::max(crossing, -1.0))) + 1);
        }
        while (w > from && below(w - 1)) --w;
        while (w < n && !below(w)) ++w;
        return w;
    }
    double distance(Value v) const { return std::sqrt(v); }
};

// ---- Storage of the values between passes ----

// Where the squared distances wait between passes and the distances end: the
// output itself, as the pass's value type; the integer passes keep their values
// and then the distances' bit patterns in 64-bit integers, so that the output is
// only ever accessed as one type here.
template <class Value>
struct Slots {
    Value* values;
    void put_distance(Index x, double d) const;
};

template <>
inline void Slots<double>::put_distance(Index x, double d) const {
    values[x] = d;
}

template <>
inline void Slots<std::uint64_t>::put_distance(Index x, double d) const {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    values[x] = bits;
}

template <class T>
bool IsFeature(T v) {
    return v != 0;  // NaN != 0 holds: a NaN element is a feature
}

// ---- Pass along the first dimension ----

// One column of n elements from `first`: the squared distance along it to the
// nearest feature of the column, or kNone; the last pass writes distances.
template <class Arithmetic, class TElement, class TIndex, bool kLast>
void Column(const Arithmetic& arith, const TElement* column, Index n, Index first,
            const Slots<typename Arithmetic::Value>& out, TIndex* nearest, Index* features) {
    using Value = typename Arithmetic::Value;
    Index count = 0;
    for (Index i = 0; i < n; ++i) {
        features[count] = i;
        count += IsFeature(column[i]) ? 1 : 0;
    }
    // feature: the 1-based linear index of the nearest feature, 0 for none.
    const auto put = [&](Index i, Value v, Index feature) {
        if (kLast) {
            out.put_distance(first + i, arith.distance(v));
        } else {
            out.values[first + i] = v;
        }
        if (nearest) nearest[first + i] = v == Arithmetic::kNone ? 0 : static_cast<TIndex>(feature);
    };
    if (count == 0) {
        for (Index i = 0; i < n; ++i) put(i, Arithmetic::kNone, 0);
        return;
    }
    // Before the first feature, between each two (ties to the earlier), after the last.
    Index f = features[0];
    for (Index i = 0; i < f; ++i) put(i, arith.step(f - i), first + f + 1);
    for (Index k = 1; k < count; ++k) {
        const Index g = features[k];
        for (Index i = f; i < g; ++i) {
            const Index to = i - f <= g - i ? f : g;
            put(i, arith.step(i > to ? i - to : to - i), first + to + 1);
        }
        f = g;
    }
    for (Index i = f; i < n; ++i) put(i, arith.step(i - f), first + f + 1);
}

// ---- Passes along the other dimensions ----

// The lower envelope of one line's parabolas: for each x, the least f[j] + step(x - j)
// over the j whose f is not kNone, and the index that j carries; ties to the least j.
// f and ids are replaced in place; the stack holds each kept parabola's vertex,
// height, index and the first x it owns.
template <class Arithmetic, class TIndex>
struct Envelope {
    using Value = typename Arithmetic::Value;
    Index* vertex;
    Index* start;
    Value* height;
    TIndex* id;

    void apply(const Arithmetic& arith, Value* f, TIndex* ids, Index n) const {
        Index top = -1;
        for (Index u = 0; u < n; ++u) {
            if (f[u] == Arithmetic::kNone) continue;
            while (top >= 0 &&
                   arith.at(height[top], vertex[top], start[top]) > arith.at(f[u], u, start[top])) {
                --top;
            }
            Index w = 0;
            if (top >= 0) {
                w = arith.first_below(vertex[top], height[top], u, f[u], start[top] + 1, n);
                if (w >= n) continue;
            }
            ++top;
            vertex[top] = u;
            start[top] = w;
            height[top] = f[u];
            if (ids) id[top] = ids[u];
        }
        if (top < 0) return;  // no feature reaches this line: it stays kNone (and 0)
        for (Index x = n - 1; x >= 0; --x) {
            f[x] = arith.at(height[top], vertex[top], x);
            if (ids) ids[x] = id[top];
            if (x == start[top]) --top;
        }
    }
};

// Scratch of one pass along a line of length n: a block of lines and an envelope.
template <class Arithmetic, class TIndex>
struct LineScratch {
    using Value = typename Arithmetic::Value;
    base::ScratchArray<Value> values;
    base::ScratchArray<TIndex> ids;
    base::ScratchArray<Index> vertex, start;
    base::ScratchArray<Value> height;
    base::ScratchArray<TIndex> id;

    LineScratch(Index n, bool with_ids)
        : values(base::kProcessHeap, static_cast<std::uint64_t>(n * kBlockLines)),
          ids(base::kProcessHeap, with_ids ? static_cast<std::uint64_t>(n * kBlockLines) : 0),
          vertex(base::kProcessHeap, static_cast<std::uint64_t>(n)),
          start(base::kProcessHeap, static_cast<std::uint64_t>(n)),
          height(base::kProcessHeap, static_cast<std::uint64_t>(n)),
          id(base::kProcessHeap, with_ids ? static_cast<std::uint64_t>(n) : 0) {}
    Envelope<Arithmetic, TIndex> envelope() const {
        return {vertex.get(), start.get(), height.get(), id.get()};
    }
};

// The pass along a dimension of length n between `inner` elements (the product of
// the dimensions before it) and `outer` (those after): lines of stride `inner`,
// taken kBlockLines neighbours at a time.
template <class Arithmetic, class TIndex, class Poll>
bool AcrossPass(const Arithmetic& arith, Index inner, Index n, Index outer, bool last,
                const Slots<typename Arithmetic::Value>& out, TIndex* nearest, Poll& poll) {
    using Value = typename Arithmetic::Value;
    LineScratch<Arithmetic, TIndex> scratch(n, nearest != nullptr);
    Value* lines = scratch.values.get();
    TIndex* line_ids = scratch.ids.get();
    const auto envelope = scratch.envelope();
    for (Index o = 0; o < outer; ++o) {
        for (Index b0 = 0; b0 < inner; b0 += kBlockLines) {
            const Index width = std::min(kBlockLines, inner - b0);
            const Index base = o * inner * n + b0;
            for (Index t = 0; t < n; ++t) {
                const Index from = base + t * inner;
                for (Index b = 0; b < width; ++b) lines[b * n + t] = out.values[from + b];
                if (nearest) {
                    for (Index b = 0; b < width; ++b) line_ids[b * n + t] = nearest[from + b];
                }
            }
            for (Index b = 0; b < width; ++b) {
                envelope.apply(arith, lines + b * n, nearest ? line_ids + b * n : nullptr, n);
            }
            for (Index t = 0; t < n; ++t) {
                const Index to = base + t * inner;
                if (last) {
                    for (Index b = 0; b < width; ++b) {
                        out.put_distance(to + b, arith.distance(lines[b * n + t]));
                    }
                } else {
                    for (Index b = 0; b < width; ++b) out.values[to + b] = lines[b * n + t];
                }
                if (nearest) {
                    // A sum that overflowed to +Inf names no feature, as none does.
                    for (Index b = 0; b < width; ++b) {
                        const Index at = b * n + t;
                        nearest[to + b] = lines[at] == Arithmetic::kNone ? 0 : line_ids[at];
                    }
                }
            }
            if (poll.should_stop(n * width)) return false;
        }
    }
    return true;
}

// The first pass, over every column of the first dimension.
template <class Arithmetic, class TElement, class TIndex, class Poll>
bool ColumnPass(const Arithmetic& arith, const TElement* volume, Index d0, Index columns, bool last,
                const Slots<typename Arithmetic::Value>& out, TIndex* nearest, Poll& poll) {
    base::ScratchArray<Index> features(base::kProcessHeap, static_cast<std::uint64_t>(d0));
    for (Index c = 0; c < columns; ++c) {
        const Index first = c * d0;
        if (last) {
            Column<Arithmetic, TElement, TIndex, true>(arith, volume + first, d0, first, out,
                                                       nearest, features.get());
        } else {
            Column<Arithmetic, TElement, TIndex, false>(arith, volume + first, d0, first, out,
                                                        nearest, features.get());
        }
        if (poll.should_stop(d0)) return false;
    }
    return true;
}

// Every pass in turn, each with its dimension's arithmetic; a dimension of length 1
// (beyond the first) has no pass, and the last pass writes the distances.
template <class Arithmetic, class TElement, class TIndex, class Poll>
bool Passes(const Arithmetic (&arith)[3], const TElement* volume, const Index (&d)[3],
            const Slots<typename Arithmetic::Value>& out, TIndex* nearest, Poll& poll) {
    const int last = d[2] > 1 ? 2 : d[1] > 1 ? 1 : 0;
    if (!ColumnPass(arith[0], volume, d[0], d[1] * d[2], last == 0, out, nearest, poll)) {
        return false;
    }
    if (d[1] > 1 && !AcrossPass(arith[1], d[0], d[1], d[2], last == 1, out, nearest, poll)) {
        return false;
    }
    if (d[2] > 1 && !AcrossPass(arith[2], d[0] * d[1], d[2], Index{1}, true, out, nearest, poll)) {
        return false;
    }
    return true;
}

template <class TElement, class TIndex, class Poll>
bool Transform(const TElement* volume, const Index (&d)[3], const double* spacing, double* distance,
               TIndex* nearest, Poll&& poll) {
    if (spacing) {
        const SpacedSquares arith[3] = {{spacing[0]}, {spacing[1]}, {spacing[2]}};
        return Passes(arith, volume, d, Slots<double>{distance}, nearest, poll);
    }
    const IntegerSquares arith[3] = {};
    auto* bits = reinterpret_cast<std::uint64_t*>(distance);
    return Passes(arith, volume, d, Slots<std::uint64_t>{bits}, nearest, poll);
}

}  // namespace

double RoundedSquareRoot(std::uint64_t n) {
    double root = std::sqrt(static_cast<double>(n));
    if (n < (std::uint64_t{1} << 53)) return root;  // n is exact as a double
    // n was rounded to a double: the root may be one step off either way.
    for (;;) {
        const double above = std::nextafter(root, std::numeric_limits<double>::infinity());
        if (BelowMidpointSquare(n, root, above)) break;
        root = above;
    }
    for (;;) {
        const double below = std::nextafter(root, 0.0);
        if (!BelowMidpointSquare(n, below, root)) break;
        root = below;
    }
    return root;
}

template <class TElement, class TIndex>
bool ExactDistanceTransform(const TElement* volume, const std::int64_t* dims, const double* spacing,
                            double* distance, TIndex* nearest, base::InterruptQuery interrupt) {
    const Index d[3] = {dims[0], dims[1], dims[2]};
    base::require_addressable(sizeof(TElement), d[0], d[1], d[2]);
    base::require_addressable(sizeof(double), d[0], d[1], d[2]);
    if (nearest) base::require_addressable(sizeof(TIndex), d[0], d[1], d[2]);
    if (d[0] == 0 || d[1] == 0 || d[2] == 0) return true;
    return base::with_interrupt_poll(interrupt, kPollPeriod, [&](auto poll) {
        return Transform(volume, d, spacing, distance, nearest, poll);
    });
}

#define EXACT_INSTANTIATE(TElement, TIndex)                                                      \
    template bool ExactDistanceTransform<TElement, TIndex>(const TElement*, const std::int64_t*, \
                                                           const double*, double*, TIndex*,      \
                                                           base::InterruptQuery);
#define EXACT_INSTANTIATE_ELEMENT(TElement)    \
    EXACT_INSTANTIATE(TElement, std::uint32_t) \
    EXACT_INSTANTIATE(TElement, std::uint64_t)
EXACT_INSTANTIATE_ELEMENT(std::uint8_t)
EXACT_INSTANTIATE_ELEMENT(std::uint16_t)
EXACT_INSTANTIATE_ELEMENT(std::uint32_t)
EXACT_INSTANTIATE_ELEMENT(std::uint64_t)
EXACT_INSTANTIATE_ELEMENT(float)
EXACT_INSTANTIATE_ELEMENT(double)
