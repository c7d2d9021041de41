/*
 * Translates between byte strings and the calls they describe, in both directions. Decode pulls a
 * three-byte header and then the arrays through one Reader, whose position is the only state they
 * share, so the order of reads is the format. Encoder appends bytes in that same order: the
 * constructor writes the header, then one Array or Sparse call follows per input. Both directions
 * index the same three tables, so a change to a table or to one side's order must suit the other.
 */
#include "call.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "array.hpp"

namespace fuzz {

// A class's index here is its code in the kind byte, so reordering entries changes what existing
// byte strings decode to.
const mxClassID kClasses[17] = {mxDOUBLE_CLASS, mxSINGLE_CLASS, mxLOGICAL_CLASS,  mxCHAR_CLASS,
                                mxINT8_CLASS,   mxUINT8_CLASS,  mxINT16_CLASS,    mxUINT16_CLASS,
                                mxINT32_CLASS,  mxUINT32_CLASS, mxINT64_CLASS,    mxUINT64_CLASS,
                                mxCELL_CLASS,   mxSTRUCT_CLASS, mxFUNCTION_CLASS, mxUNKNOWN_CLASS,
                                mxVOID_CLASS};

// Dimensions indexes this with code - kFirstLargeDimension and no check, so at most 17 byte values
// may lie from that constant up to 255.
const std::size_t kLargeDimensions[17] = {2147483648u, 16,    17,    31,       32,        100,
                                          255,         256,   1000,  4095,     4096,      32767,
                                          32768,       65535, 65536, 1u << 30, 2147483647};

const double kSpecialValues[20] = {-1.0,
                                   -2.0,
                                   0.5,
                                   1.5,
                                   1.9,
                                   -0.5,
                                   -0.0,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   1e300,
                                   -1e300,
                                   1e15,
                                   2147483647.0,
                                   2147483648.0,
                                   -2147483649.0,
                                   9.3e18,
                                   1e-310,
                                   255.0,
                                   256.0};

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Past the end every read gives 0, so a byte string of any length, even an empty one, decodes
    // to a complete call.
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Rounded half away from zero and saturated, as hosts convert to integer classes.
template <class T>
T Saturate(double v) {
    // Converting NaN to an integer type is undefined, and NaN would pass both range tests below.
    if (std::isnan(v)) return 0;
    v = std::round(v);
    if (v <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    // The test is >= because the maximum of a 64-bit type rounds up as a double: for int64 it
    // becomes 2^63, which the cast could not hold. So 9.3e18 gives the maximum, and for uint8
    // 256.0 gives 255.
    if (v >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(v);
}

template <class T>
void Put(void* block, std::size_t i, T value) {
    // Copying bytes needs no alignment of the block, so Encoder::Value can pass a plain byte
    // array.
    std::memcpy(static_cast<char*>(block) + i * sizeof(T), &value, sizeof(T));
}

void Store(mxClassID classid, void* block, std::size_t i, double v) {
    switch (classid) {
        case mxDOUBLE_CLASS:
            return Put<double>(block, i, v);
        case mxSINGLE_CLASS:
            return Put<float>(block, i, static_cast<float>(v));
        case mxLOGICAL_CLASS:
            return Put<std::uint8_t>(block, i, v != 0);
        case mxCHAR_CLASS:
        case mxUINT16_CLASS:
            return Put(block, i, Saturate<std::uint16_t>(v));
        case mxINT8_CLASS:
            return Put(block, i, Saturate<std::int8_t>(v));
        case mxUINT8_CLASS:
            return Put(block, i, Saturate<std::uint8_t>(v));
        case mxINT16_CLASS:
            return Put(block, i, Saturate<std::int16_t>(v));
        case mxINT32_CLASS:
            return Put(block, i, Saturate<std::int32_t>(v));
        case mxUINT32_CLASS:
            return Put(block, i, Saturate<std::uint32_t>(v));
        case mxINT64_CLASS:
            return Put(block, i, Saturate<std::int64_t>(v));
        case mxUINT64_CLASS:
            return Put(block, i, Saturate<std::uint64_t>(v));
        default:
            return;
    }
}

std::vector<std::size_t> Dimensions(Reader& in) {
    std::vector<std::size_t> dims(in.Byte() % 6);
    for (std::size_t& d : dims) {
        const std::uint8_t code = in.Byte();
        // Codes below kFirstLargeDimension wrap to sizes 0 to 15: 5 and 21 would both mean 5.
        d = code < kFirstLargeDimension ? code % 16 : kLargeDimensions[code - kFirstLargeDimension];
    }
    return dims;
}

std::size_t Count(const std::vector<std::size_t>& dims) {
    std::size_t count = 1;
    for (std::size_t d : dims) {
        if (d == 0) return 0;
        // The loop goes on instead of returning, since a later zero still makes the whole count 0,
        // as in {65536, 65536, 65536, 0}.
        if (count > kMaxElements) continue;  // saturates above the cap
        count *= d;
    }
    return count;
}

void Fit(std::vector<std::size_t>& dims) {
    // Zeroing the smallest dimension empties the array but keeps the large ones for the kernel to
    // see: {65536, 3, 65536} over the cap becomes {65536, 0, 65536}.
    if (Count(dims) > kMaxElements) *std::min_element(dims.begin(), dims.end()) = 0;
}

void FillBlock(Reader& in, mxClassID classid, void* block, std::size_t count) {
    const std::size_t size = testhost::element_size(classid);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t code = in.Byte();
        if (code < kFirstSpecialCode) {
            Store(classid, block, i, code);
        } else if (code < kRawCode) {
            // The index is unchecked, so kRawCode may be at most 20 above kFirstSpecialCode.
            Store(classid, block, i, kSpecialValues[code - kFirstSpecialCode]);
        } else {
            // Raw bytes go in as they come, in the host's byte order, and so reach bit patterns
            // that Store does not produce.
            auto* element = static_cast<std::uint8_t*>(block) + i * size;
            for (std::size_t b = 0; b < size; ++b) element[b] = in.Byte();
            // Keeps logical elements at 0 or 1: a raw 7 becomes 1.
            if (classid == mxLOGICAL_CLASS) *element = *element != 0;
        }
    }
}

testhost::Array ReadArray(Reader& in) {
    const std::uint8_t kind = in.Byte();
    // The low five bits choose the class, wrapping at 17, and 0x20 and 0x40 are flags: 0x25 is
    // index 5, a complex uint8 array.
    const mxClassID classid = kClasses[(kind & 0x1F) % 17];
    const bool complex = kind & 0x20, sparse = kind & 0x40;
    std::vector<std::size_t> dims = Dimensions(in);
    if (sparse) {
        // A sparse array takes just two dimensions, with 1 for a missing one. Its class and
        // complex flag are ignored and no element bytes follow.
        dims.resize(2, 1);
        return testhost::sparse(dims[0], dims[1]);
    }
    // Classes without a fixed element size have no element bytes either, and they return before
    // Fit, so their dimensions may exceed the cap.
    if (testhost::element_size(classid) == 0) return testhost::wide(classid, dims);
    // Must come before the array is created, as it bounds both the allocation and the bytes read
    // for it.
    Fit(dims);
    testhost::Array a = testhost::wide(classid, dims, complex ? mxCOMPLEX : mxREAL);
    const std::size_t count = testhost::element_count(a.get());
    FillBlock(in, classid, a->real, count);
    if (complex) FillBlock(in, classid, a->imag, count);
    return a;
}

}  // namespace

std::vector<const mxArray*> Call::arguments() const {
    std::vector<const mxArray*> raw;
    // The pointers are borrowed from inputs, so use them while this Call still holds its arrays.
    for (const testhost::Array& a : inputs) raw.push_back(a.get());
    return raw;
}

Call Decode(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    Call call;
    call.nlhs = in.Byte() % (kMaxOutputs + 1);
    const int nrhs = in.Byte() % (kMaxInputs + 1);
    const std::uint8_t fault = in.Byte();
    // Counts from 1, with 0 for no failure: kFirstFaultCode gives 1 and kFirstFaultCode + 2 gives
    // 3.
    call.failing_allocation = fault >= kFirstFaultCode ? fault - kFirstFaultCode + 1 : 0;
    for (int k = 0; k < nrhs; ++k) call.inputs.push_back(ReadArray(in));
    return call;
}

// Values are stored unreduced, so nlhs and nrhs must be within kMaxOutputs and kMaxInputs to
// decode as given, and nrhs must equal the number of arrays appended afterwards.
Encoder::Encoder(int nlhs, int nrhs, std::size_t failing_allocation) {
    bytes_ = {static_cast<std::uint8_t>(nlhs), static_cast<std::uint8_t>(nrhs),
              static_cast<std::uint8_t>(
                  failing_allocation ? kFirstFaultCode + failing_allocation - 1 : 0)};
}

namespace {

// Inverse of the decoder's mapping: 7 is its own code, and 100, at index 5 of the table, becomes
// kFirstLargeDimension + 5.
std::uint8_t DimensionCode(std::size_t d) {
    if (d < 16) return static_cast<std::uint8_t>(d);
    const std::size_t* end = kLargeDimensions + 17;
    const std::size_t* found = std::find(kLargeDimensions, end, d);
    if (found == end) std::abort();  // no code for this dimension
    return static_cast<std::uint8_t>(kFirstLargeDimension + (found - kLargeDimensions));
}

// The class must be in kClasses. Its index is then at most 16, which leaves the flag bits clear.
std::uint8_t KindCode(mxClassID classid) {
    const mxClassID* end = kClasses + 17;
    return static_cast<std::uint8_t>(std::find(kClasses, end, classid) - kClasses);
}

}  // namespace

Encoder& Encoder::Array(mxClassID classid, const std::vector<std::size_t>& dims,
                        const std::vector<double>& values, bool complex) {
    bytes_.push_back(KindCode(classid) | (complex ? 0x20 : 0));
    // The decoder takes this byte modulo 6, so dims may have at most five entries.
    bytes_.push_back(static_cast<std::uint8_t>(dims.size()));
    for (std::size_t d : dims) bytes_.push_back(DimensionCode(d));
    if (testhost::element_size(classid) == 0) return *this;
    const std::size_t count = Count(dims);
    if (count > kMaxElements) std::abort();  // the decoder would empty it
    for (int part = 0; part < (complex ? 2 : 1); ++part) {
        // Missing values become 0, so {7} for a 2-by-2 array writes 7, 0, 0, 0. A complex array
        // repeats the same values as its imaginary part.
        for (std::size_t i = 0; i < count; ++i) Value(classid, i < values.size() ? values[i] : 0.0);
    }
    return *this;
}

Encoder& Encoder::Sparse(std::size_t rows, std::size_t cols) {
    bytes_.push_back(KindCode(mxDOUBLE_CLASS) | 0x40);
    bytes_.push_back(2);
    bytes_.push_back(DimensionCode(rows));
    bytes_.push_back(DimensionCode(cols));
    return *this;
}

// Tries the one-byte forms first, then falls back to kRawCode and the element's bytes.
void Encoder::Value(mxClassID classid, double value) {
    // The sign test keeps -0.0 out, which compares equal to 0 and would lose its sign; NaN fails
    // the first comparison.
    if (value >= 0 && value < kFirstSpecialCode && value == std::floor(value) &&
        !std::signbit(value)) {
        bytes_.push_back(static_cast<std::uint8_t>(value));
        return;
    }
    for (int k = 0; k < 20; ++k) {
        // Compares bits because == would never match NaN and would confuse 0.0 with -0.0.
        if (std::memcmp(&kSpecialValues[k], &value, sizeof value) == 0) {
            bytes_.push_back(static_cast<std::uint8_t>(kFirstSpecialCode + k));
            return;
        }
    }
    std::uint8_t element[8];
    // Converts to the class first, so the bytes are what FillBlock copies back: 300 as uint8 is
    // written as kRawCode, 255.
    Store(classid, element, 0, value);
    bytes_.push_back(kRawCode);
    bytes_.insert(bytes_.end(), element, element + testhost::element_size(classid));
}

}  // namespace fuzz
