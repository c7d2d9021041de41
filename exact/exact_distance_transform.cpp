// Exact Euclidean distance transform: squared distances along the first dimension,
// then lower envelopes of parabolas along the others (Meijster, Roerdink and
// Hesselink's separable scheme), in exact integers or in the spacing's doubles.
#include "exact_distance_transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "addressable.hpp"
#include "scratch.hpp"

namespace {

using Index = std::int64_t;

// Lines of the second and third passes are gathered this many at a time, so that
// each read and write of the volume covers whole cache lines.
constexpr Index kBlockLines = 16;
// Elements between two questions to the interrupt query.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 20;
// The widest window on either side of an element that a line's near search takes
// (near_block); beyond, it takes the envelope.
constexpr Index kNearMost = 30;

// ---- Exact 128-bit comparisons for the rounded square root ----

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// The full product of a and b, from 32-bit halves (no 128-bit type on 32-bit targets).
Wide multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xffffffffU, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xffffffffU, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffU)};
}

bool less(const Wide& a, const Wide& b) {
    return a.high < b.high || (a.high == b.high && a.low < b.low);
}

// Whether n < m^2, m the midpoint of adjacent doubles below and above, each at
// least 2^26 (so that both are whole multiples of 2^-26): in units of 2^-27,
// m is the integer below+above scaled by 2^26, and n is compared as n * 2^54.
bool below_midpoint_square(std::uint64_t n, double below, double above) {
    const auto k = static_cast<std::uint64_t>(std::ldexp(below, 26)) +
                   static_cast<std::uint64_t>(std::ldexp(above, 26));
    return less({n >> 10, n << 54}, multiply(k, k));
}

// ---- The two arithmetics of the passes ----

// Unit spacing: squared distances as exact 64-bit integers. The largest sum of
// three squares of lengths below 2^31 is below 2^64 - 2^62.
struct IntegerSquares {
    using Value = std::uint64_t;
    // Below it, n * 2 * (u - i) fits a Value for u - i below n.
    static constexpr Value kLongestProduct = Value{1} << 31;
    static constexpr Value kExactInDouble = Value{1} << 53;
    // The near search's values: below (kNearMost + 1)^2 + kNearMost^2, in 32 bits,
    // whose comparisons every vector unit has.
    using Near = std::int32_t;
    using NearIndex = std::int32_t;  // as wide as Near, for one vector of both
    // kNone as a value above every sum of the near search, and below overflow.
    static constexpr Near kNearNone = Near{1} << 30;
    Near narrow(Value v) const { return v == kNone ? kNearNone : static_cast<Near>(v); }
    Value widen(Near v) const { return v >= kNearNone ? kNone : static_cast<Value>(v); }
    Near near_step(Index d) const { return static_cast<Near>(d * d); }
    static constexpr Value kNone = std::numeric_limits<Value>::max();

    Value step(Index d) const { return static_cast<Value>(d) * static_cast<Value>(d); }
    // f + (x - at)^2 for the parabola of vertex `at` and height f.
    Value at(Value f, Index at, Index x) const { return f + step(x - at); }
    // The first x from `from` to n at which parabola (u, fu) lies strictly below
    // parabola (i, fi), i < u: after the floor of their crossing (n: none before n).
    Index first_below(Index i, Value fi, Index u, Value fu, Index from, Index n, double) const {
        const Value a = fu + step(u), b = fi + step(i);
        const auto twice = static_cast<Value>(2 * (u - i));
        if (a < b) return from;  // they cross before 0
        // Crossing at n or beyond, told by a product while it cannot overflow: a
        // division costs more, and most parabolas of a long line end here.
        const auto length = static_cast<Value>(n);
        if (length <= kLongestProduct ? a - b >= length * twice : (a - b) / twice >= length) {
            return n;
        }
        const Value crossing = (a - b) / twice;
        return crossing >= length ? n : std::max(from, static_cast<Index>(crossing) + 1);
    }
    // The largest d whose step is at most f, or any value above `most` when it is more.
    Index radius(Value f, Index most) const {
        if (f > static_cast<Value>(most * most)) return most + 1;
        auto r = static_cast<Index>(std::sqrt(static_cast<double>(f)));  // exact for such f
        return r;
    }
    double distance(Value v) const {
        // Below 2^53 the square root of the exact double, converted as a signed
        // integer (a single instruction where an unsigned one is not).
        if (v < kExactInDouble) return std::sqrt(static_cast<double>(static_cast<std::int64_t>(v)));
        return v == kNone ? std::numeric_limits<double>::infinity() : rounded_square_root(v);
    }
};

// A spacing: squared lengths in doubles, (d * s)^2 for a step of d elements.
struct SpacedSquares {
    using Value = double;
    using Near = double;
    using NearIndex = std::int64_t;
    Near narrow(Value v) const { return v; }
    Value widen(Near v) const { return v; }
    Near near_step(Index d) const { return step(d); }
    static constexpr Value kNone = std::numeric_limits<double>::infinity();
    double s;
    double half_inverse_square;  // 1 / (2 s^2)

    explicit SpacedSquares(double spacing) : s(spacing), half_inverse_square(0.5 / (s * s)) {}

    Value step(Index d) const {
        const double length = static_cast<double>(d) * s;
        return length * length;
    }
    Value at(Value f, Index at, Index x) const { return f + step(x - at); }
    // As IntegerSquares::first_below, judged by the values each parabola gives: an
    // estimate of the real crossing (inverse is 1 / (u - i)), stepped to where the
    // computed values turn.
    Index first_below(Index i, Value fi, Index u, Value fu, Index from, Index n,
                      double inverse) const {
        const auto below = [&](Index x) { return at(fu, u, x) < at(fi, i, x); };
        const double crossing =
            0.5 * static_cast<double>(u + i) + (fu - fi) * inverse * half_inverse_square;
        Index w = n;
        if (crossing < static_cast<double>(n)) {  // false for NaN too: then step from n
            w = std::max(from, static_cast<Index>(std::max(crossing, 0.0)) + 1);
        }
        while (w > from && below(w - 1)) --w;
        while (w < n && !below(w)) ++w;
        return w;
    }
    Index radius(Value f, Index most) const {
        if (!(f <= step(most))) return most + 1;
        auto r = static_cast<Index>(std::sqrt(f) / s);
        while (r < most && step(r + 1) <= f) ++r;
        while (r > 0 && step(r) > f) --r;
        return r;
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
bool is_feature(T v) {
    return v != 0;  // NaN != 0 holds: a NaN element is a feature
}

// ---- Pass along the first dimension ----

// Elements of a column swept at a time: the first pass's scratch, whatever the
// column's length.
constexpr Index kColumnChunk = 4096;

// Where the first pass writes a column starting at `first`: an element's squared
// distance to its column's nearest feature (the distance itself in the last pass),
// and that feature's 1-based linear index (0 where the step overflowed).
template <class Arithmetic, class TIndex, bool kLast>
struct ColumnOutput {
    using Value = typename Arithmetic::Value;
    // Held by value: through references, each store to the output could change them.
    Arithmetic arith;
    Index first;
    Slots<Value> out;
    TIndex* nearest;

    void put(Index i, Index feature, Index steps) const {
        const Value v = arith.step(steps);
        if (kLast) {
            out.put_distance(first + i, arith.distance(v));
        } else {
            out.values[first + i] = v;
        }
        if (nearest) {
            nearest[first + i] =
                v == Arithmetic::kNone ? 0 : static_cast<TIndex>(first + feature + 1);
        }
    }
    void put_none(Index i) const {
        if (kLast) {
            out.put_distance(first + i, arith.distance(Arithmetic::kNone));
        } else {
            out.values[first + i] = Arithmetic::kNone;
        }
        if (nearest) nearest[first + i] = 0;
    }
    // Elements [from, to), between the features `before` and `after` (-1: none);
    // ties to `before`.
    void stretch(Index from, Index to, Index before, Index after) const {
        const Index split = before < 0 ? from - 1 : after < 0 ? to - 1 : (before + after) / 2;
        for (Index i = from; i <= std::min(split, to - 1); ++i) put(i, before, i - before);
        for (Index i = std::max(split + 1, from); i < to; ++i) {
            if (after < 0) {
                put_none(i);
            } else {
                put(i, after, after - i);
            }
        }
    }
};

// One column of n elements: each element's squared distance along it to the
// nearest feature of the column (ties to the lower), or kNone; the last pass writes
// distances. A chunk at a time, the next feature of each element is found by a
// sweep down and the previous one on the way up, without a branch on the features
// (dense features make them unpredictable); the stretch after a chunk's last
// feature waits for the next feature found.
template <class Arithmetic, class TElement, class TIndex, bool kLast>
void column(const ColumnOutput<Arithmetic, TIndex, kLast> output, const TElement* column, Index n,
            Index* ahead) {
    Index before = -1, written = 0;
    for (Index c = 0; c < n; c += kColumnChunk) {
        const Index end = std::min(n, c + kColumnChunk);
        // Choices as masks: compilers make branches of the plain conditionals.
        Index next = -1, trailing = 0;
        for (Index i = end - 1; i >= c; --i) {
            next += (i - next) & -static_cast<Index>(is_feature(column[i]));
            ahead[i - c] = next;
            trailing += static_cast<Index>(next < 0);
        }
        if (next < 0) continue;  // no feature in the chunk
        output.stretch(written, c, before, next);
        const Index last_feature = end - 1 - trailing;
        for (Index i = c; i <= last_feature; ++i) {
            before += (i - before) & -static_cast<Index>(is_feature(column[i]));
            const Index after = ahead[i - c];
            const Index to_before = -static_cast<Index>((before >= 0) & (i - before <= after - i));
            output.put(i, after + ((before - after) & to_before),
                       (after - i) + (((i - before) - (after - i)) & to_before));
        }
        written = last_feature + 1;
    }
    output.stretch(written, n, before, -1);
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

    const double* inverse;  // inverse[k] = 1 / k

    // The line's elements are f[x * stride], ids[x * stride].
    void apply(const Arithmetic& arith, Value* f, TIndex* ids, Index n, Index stride) const {
        Index top = -1;
        for (Index u = 0; u < n; ++u) {
            const Value fu = f[u * stride];
            if (fu == Arithmetic::kNone) continue;
            while (top >= 0 &&
                   arith.at(height[top], vertex[top], start[top]) > arith.at(fu, u, start[top])) {
                --top;
            }
            Index w = 0;
            if (top >= 0) {
                w = arith.first_below(vertex[top], height[top], u, fu, start[top] + 1, n,
                                      inverse[u - vertex[top]]);
                if (w >= n) continue;
            }
            ++top;
            vertex[top] = u;
            start[top] = w;
            height[top] = fu;
            if (ids) id[top] = ids[u * stride];
        }
        if (top < 0) return;  // no feature reaches this line: it stays kNone (and 0)
        for (Index x = n - 1; x >= 0; --x) {
            f[x * stride] = arith.at(height[top], vertex[top], x);
            if (ids) ids[x * stride] = id[top];
            if (x == start[top]) --top;
        }
    }
};

// Scratch of one pass along lines of length n: a block of `lanes` lines (kBlockLines,
// or fewer where fewer lie side by side, so that a thin volume takes no more), t-major
// (element t of line b at t * lanes + b, so that gathering them from the
// volume copies runs of neighbours), the near search's results, and the envelope's stack.
template <class Arithmetic, class TIndex>
struct BlockScratch {
    using Value = typename Arithmetic::Value;
    using Near = typename Arithmetic::Near;
    Index lanes;
    base::ScratchArray<Value> values, results;
    base::ScratchArray<TIndex> ids, result_ids;
    base::ScratchArray<Near> near;
    base::ScratchArray<Index> reach;
    base::ScratchArray<Index> vertex, start;
    base::ScratchArray<Value> height;
    base::ScratchArray<TIndex> id;
    base::ScratchArray<double> inverse;

    BlockScratch(Index n, Index side_by_side, bool with_ids)
        : lanes(std::min(kBlockLines, side_by_side)),
          values(base::kProcessHeap, count(n * lanes)),
          results(base::kProcessHeap, count(n * lanes)),
          ids(base::kProcessHeap, with_ids ? count(n * lanes) : 0),
          result_ids(base::kProcessHeap, with_ids ? count(n * lanes) : 0),
          near(base::kProcessHeap, count(n * lanes)),
          reach(base::kProcessHeap, count(n)),
          vertex(base::kProcessHeap, count(n)),
          start(base::kProcessHeap, count(n)),
          height(base::kProcessHeap, count(n)),
          id(base::kProcessHeap, with_ids ? count(n) : 0),
          inverse(base::kProcessHeap, count(n)) {
        for (Index k = 1; k < n; ++k) inverse[count(k)] = 1.0 / static_cast<double>(k);
    }
    static std::size_t count(Index n) { return static_cast<std::size_t>(n); }
    Envelope<Arithmetic, TIndex> envelope() const {
        return {vertex.get(), start.get(), height.get(), id.get(), inverse.get()};
    }
};

// The block's results when every element has a value and the largest, F, is
// small (dense features make such blocks): each t need look only at the j whose
// step alone is at most F, the r on either side (any other j gives more than
// f[t], the value of j = t). The same window for every line of the block, in the
// arithmetic's narrow values, runs without the branches that the envelope
// mispredicts on such lines, and across the lines at once. Ties to the least j.
template <Index kWidth, bool kIds, class Arithmetic, class TIndex>
void near_block(const Arithmetic& arith, BlockScratch<Arithmetic, TIndex>& s, Index n,
                Index width) {
    using Value = typename Arithmetic::Value;
    using Near = typename Arithmetic::Near;
    using NearIndex = typename Arithmetic::NearIndex;
    const Index w = kWidth > 0 ? kWidth : s.lanes;
    const Index lanes = kWidth > 0 ? kWidth : width;
    const Near* near = nullptr;
    if constexpr (std::is_same_v<Near, Value>) {
        near = s.values.get();
    } else {
        for (Index t = 0; t < n * w; ++t) {
            s.near[static_cast<std::size_t>(t)] =
                arith.narrow(s.values[static_cast<std::size_t>(t)]);
        }
        near = s.near.get();
    }
    for (Index t = 0; t < n; ++t) {
        const Index r = s.reach[static_cast<std::size_t>(t)];
        const Index j0 = std::max(Index{0}, t - r), j1 = std::min(n - 1, t + r);
        Near least[kBlockLines];
        NearIndex from[kBlockLines];
        const Near first = arith.near_step(t - j0);
        for (Index b = 0; b < lanes; ++b) {
            least[b] = near[j0 * w + b] + first;
            from[b] = static_cast<NearIndex>(j0);
        }
        for (Index j = j0 + 1; j <= j1; ++j) {
            const Near step = arith.near_step(t - j);
            for (Index b = 0; b < lanes; ++b) {
                const Near v = near[j * w + b] + step;
                const bool less = v < least[b];
                least[b] = less ? v : least[b];
                if (kIds) from[b] = less ? static_cast<NearIndex>(j) : from[b];
            }
        }
        for (Index b = 0; b < lanes; ++b)
            s.results[static_cast<std::size_t>(t * w + b)] = arith.widen(least[b]);
        if (kIds) {
            for (Index b = 0; b < lanes; ++b) {
                s.result_ids[static_cast<std::size_t>(t * w + b)] =
                    s.ids[static_cast<std::size_t>(from[b] * w + b)];
            }
        }
    }
}

// The block's results line by line, in place, each from the lower envelope of its
// parabolas.
template <class Arithmetic, class TIndex>
void envelope_block(const Arithmetic& arith, BlockScratch<Arithmetic, TIndex>& s, Index n,
                    Index width, bool with_ids) {
    const auto envelope = s.envelope();
    for (Index b = 0; b < width; ++b) {
        envelope.apply(arith, s.values.get() + b, with_ids ? s.ids.get() + b : nullptr, n, s.lanes);
    }
}

// The near search's reach at each t of a block, into s.reach: the radius of the
// largest bound over the block's lines on the least value at t, which is the
// element's own value or, without one, what the nearest element with a value
// along its line gives it (lines without any value stay without). Returns the
// largest reach, or more than kNearMost when the block is beyond the near search.
template <Index kWidth, class Arithmetic, class TIndex>
Index near_reach(const Arithmetic& arith, BlockScratch<Arithmetic, TIndex>& s, Index n,
                 Index width) {
    using Value = typename Arithmetic::Value;
    constexpr Value kNone = Arithmetic::kNone;
    const Index w = kWidth > 0 ? kWidth : s.lanes;
    const Index lanes = kWidth > 0 ? kWidth : width;
    const auto at = [&](Index t, Index b) { return static_cast<std::size_t>(t * w + b); };
    // Each t's largest value, kNone left out (as a select, which vectorises).
    const auto reach_at = [&](const Value* bound) {
        Index reach = 0;
        for (Index t = 0; t < n; ++t) {
            Value largest = 0;
            for (Index b = 0; b < lanes; ++b) {
                const Value v = bound[at(t, b)];
                largest = std::max(largest, v == kNone ? Value{0} : v);
            }
            s.reach[static_cast<std::size_t>(t)] = arith.radius(largest, kNearMost);
            reach = std::max(reach, s.reach[static_cast<std::size_t>(t)]);
        }
        return reach;
    };
    const Index reach = reach_at(s.values.get());
    bool gaps = false;
    for (Index t = 0; t < n; ++t) {
        for (Index b = 0; b < lanes; ++b) gaps = gaps || s.values[at(t, b)] == kNone;
    }
    if (!gaps || reach > kNearMost) return reach;
    // The bounds wait in the results, which the near search writes after reading them.
    Value* bound = s.results.get();
    for (Index b = 0; b < lanes; ++b) {
        Index last = -1;
        for (Index t = 0; t < n; ++t) {
            const Value v = s.values[at(t, b)];
            if (v != kNone) last = t;
            bound[at(t, b)] = v != kNone ? v
                              : last < 0 ? kNone
                                         : arith.at(s.values[at(last, b)], last, t);
        }
        last = -1;
        for (Index t = n - 1; t >= 0; --t) {
            if (s.values[at(t, b)] != kNone) {
                last = t;
            } else if (last >= 0) {
                bound[at(t, b)] =
                    std::min(bound[at(t, b)], arith.at(s.values[at(last, b)], last, t));
            }
        }
    }
    return reach_at(bound);
}

// One block of `width` neighbouring lines of length n and stride `inner`, from
// element `base`: gathered into s, searched, and written back. kWidth: the width
// when the block is whole (kBlockLines), so that every loop over its lines has a
// constant count, which compilers keep in vector registers; 0 for any width.
template <Index kWidth, class Arithmetic, class TIndex>
void across_block(const Arithmetic& arith, BlockScratch<Arithmetic, TIndex>& s, Index inner,
                  Index n, Index base, Index width, bool last,
                  const Slots<typename Arithmetic::Value>& out, TIndex* nearest) {
    const Index w = kWidth > 0 ? kWidth : s.lanes;
    const Index lanes = kWidth > 0 ? kWidth : width;
    for (Index t = 0; t < n; ++t) {
        const Index from = base + t * inner;
        std::copy(out.values + from, out.values + from + lanes, s.values.get() + t * w);
        if (nearest) std::copy(nearest + from, nearest + from + lanes, s.ids.get() + t * w);
    }
    // Reach 0: every element's own value is its least (a long step across dense
    // features), and the block stays as it is.
    const Index reach = near_reach<kWidth>(arith, s, n, width);
    const bool near = reach > 0 && reach <= kNearMost;
    if (reach > kNearMost) {
        envelope_block(arith, s, n, width, nearest != nullptr);
    } else if (near && nearest) {
        near_block<kWidth, true>(arith, s, n, width);
    } else if (near) {
        near_block<kWidth, false>(arith, s, n, width);
    }
    const auto* all_results = near ? s.results.get() : s.values.get();
    const TIndex* all_ids = near ? s.result_ids.get() : s.ids.get();
    for (Index t = 0; t < n; ++t) {
        const Index to = base + t * inner;
        const auto* results = all_results + t * w;
        if (last) {
            for (Index b = 0; b < lanes; ++b) out.put_distance(to + b, arith.distance(results[b]));
        } else {
            std::copy(results, results + lanes, out.values + to);
        }
        if (nearest) {
            // A sum that overflowed to +Inf names no feature, as none does.
            const TIndex* ids = all_ids + t * w;
            for (Index b = 0; b < lanes; ++b) {
                nearest[to + b] = results[b] == Arithmetic::kNone ? 0 : ids[b];
            }
        }
    }
}

// The pass along a dimension of length n between `inner` elements (the product of
// the dimensions before it) and those after, over outer indices [o0, o1): lines of
// stride `inner`, taken kBlockLines neighbours (or all there are) at a time, in
// s (made for n and inner).
template <class Arithmetic, class TIndex, class Poll>
bool across_pass(const Arithmetic& arith, BlockScratch<Arithmetic, TIndex>& s, Index inner, Index n,
                 Index o0, Index o1, bool last, const Slots<typename Arithmetic::Value>& out,
                 TIndex* nearest, Poll& poll) {
    for (Index o = o0; o < o1; ++o) {
        for (Index b0 = 0; b0 < inner; b0 += s.lanes) {
            const Index width = std::min(s.lanes, inner - b0);
            const Index base = o * inner * n + b0;
            if (width == kBlockLines) {
                across_block<kBlockLines>(arith, s, inner, n, base, width, last, out, nearest);
            } else {
                across_block<0>(arith, s, inner, n, base, width, last, out, nearest);
            }
            if (poll.should_stop(n * width)) return false;
        }
    }
    return true;
}

// The first pass over columns [c0, c1) of the first dimension.
template <class Arithmetic, class TElement, class TIndex, class Poll>
bool column_pass(const Arithmetic& arith, const TElement* volume, Index d0, Index c0, Index c1,
                 bool last, const Slots<typename Arithmetic::Value>& out, TIndex* nearest,
                 Index* ahead, Poll& poll) {
    for (Index c = c0; c < c1; ++c) {
        const Index first = c * d0;
        if (last) {
            column(ColumnOutput<Arithmetic, TIndex, true>{arith, first, out, nearest},
                   volume + first, d0, ahead);
        } else {
            column(ColumnOutput<Arithmetic, TIndex, false>{arith, first, out, nearest},
                   volume + first, d0, ahead);
        }
        if (poll.should_stop(d0)) return false;
    }
    return true;
}

// The first two passes a plane of d0 x d1 elements at a time, so that the second
// finds the plane in cache where the first left it.
template <class Arithmetic, class TElement, class TIndex, class Poll>
bool plane_passes(const Arithmetic (&arith)[3], const TElement* volume, const Index (&d)[3],
                  bool last, const Slots<typename Arithmetic::Value>& out, TIndex* nearest,
                  Poll& poll) {
    base::ScratchArray<Index> ahead(base::kProcessHeap,
                                    static_cast<std::uint64_t>(std::min(d[0], kColumnChunk)));
    if (d[1] == 1) {  // then d[2] is 1 too: a column
        return column_pass(arith[0], volume, d[0], 0, 1, last, out, nearest, ahead.get(), poll);
    }
    BlockScratch<Arithmetic, TIndex> s(d[1], d[0], nearest != nullptr);
    for (Index o = 0; o < d[2]; ++o) {
        if (!column_pass(arith[0], volume, d[0], o * d[1], (o + 1) * d[1], false, out, nearest,
                         ahead.get(), poll) ||
            !across_pass(arith[1], s, d[0], d[1], o, o + 1, last, out, nearest, poll)) {
            return false;
        }
    }
    return true;
}

// Every pass in turn, each with its dimension's arithmetic; a dimension of length 1
// (beyond the first) has no pass, and the last pass writes the distances.
template <class Arithmetic, class TElement, class TIndex, class Poll>
bool passes(const Arithmetic (&arith)[3], const TElement* volume, const Index (&d)[3],
            const Slots<typename Arithmetic::Value>& out, TIndex* nearest, Poll& poll) {
    if (!plane_passes(arith, volume, d, d[2] == 1, out, nearest, poll)) return false;
    if (d[2] == 1) return true;
    BlockScratch<typename std::remove_const_t<Arithmetic>, TIndex> s(d[2], d[0] * d[1],
                                                                     nearest != nullptr);
    return across_pass(arith[2], s, d[0] * d[1], d[2], 0, 1, true, out, nearest, poll);
}

template <class TElement, class TIndex, class Poll>
bool transform(const TElement* volume, const Index (&d)[3], const double* spacing, double* distance,
               TIndex* nearest, Poll&& poll) {
    if (spacing) {
        const SpacedSquares arith[3] = {SpacedSquares(spacing[0]), SpacedSquares(spacing[1]),
                                        SpacedSquares(spacing[2])};
        return passes(arith, volume, d, Slots<double>{distance}, nearest, poll);
    }
    const IntegerSquares arith[3] = {};
    auto* bits = reinterpret_cast<std::uint64_t*>(distance);
    return passes(arith, volume, d, Slots<std::uint64_t>{bits}, nearest, poll);
}

}  // namespace

double rounded_square_root(std::uint64_t n) {
    double root = std::sqrt(static_cast<double>(n));
    if (n < (std::uint64_t{1} << 53)) return root;  // n is exact as a double
    // n was rounded to a double: the root may be one step off either way.
    for (;;) {
        const double above = std::nextafter(root, std::numeric_limits<double>::infinity());
        if (below_midpoint_square(n, root, above)) break;
        root = above;
    }
    for (;;) {
        const double below = std::nextafter(root, 0.0);
        if (!below_midpoint_square(n, below, root)) break;
        root = below;
    }
    return root;
}

template <class TElement, class TIndex>
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool ExactDistanceTransform(const TElement* volume, const std::int64_t* dims, const double* spacing,
                            double* distance, TIndex* nearest, base::InterruptQuery interrupt) {
    const Index d[3] = {dims[0], dims[1], dims[2]};
    base::require_addressable(sizeof(TElement), d[0], d[1], d[2]);
    base::require_addressable(sizeof(double), d[0], d[1], d[2]);
    if (nearest) base::require_addressable(sizeof(TIndex), d[0], d[1], d[2]);
    if (d[0] == 0 || d[1] == 0 || d[2] == 0) return true;
    // Dimensions of length 1 left out, with their spacings: their steps are all 0,
    // which adds nothing to any sum, and the linear layout stays the same. A row
    // is then a column, whose pass needs no scratch of its length.
    Index kept[3] = {1, 1, 1};
    double steps[3] = {1.0, 1.0, 1.0};
    int count = 0;
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 1) continue;
        kept[count] = d[a];
        if (spacing) steps[count] = spacing[a];
        ++count;
    }
    return base::with_interrupt_poll(interrupt, kPollPeriod, [&](auto poll) {
        return transform(volume, kept, spacing ? steps : nullptr, distance, nearest, poll);
    });
}

// The index pointer as std::add_pointer_t: clang-tidy takes a macro argument
// followed by `*` for an operand left without parentheses.
#define EXACT_INSTANTIATE(TElement, TIndex)                                                       \
    template bool ExactDistanceTransform<TElement, TIndex>(                                       \
        const TElement*, const std::int64_t*, const double*, double*, std::add_pointer_t<TIndex>, \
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
