// The float and double conversions that stand in for the library's where it lacks them: the
// same text as the library's std::to_chars, and the same reading as its std::from_chars.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Portability.h"

namespace {

template <class T>
std::string libraryText(T v) {
    // to_chars picks the shorter of plain and exponent notation, so the text is far below 512
    // characters. It writes no terminator, hence the string is cut at r.ptr.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::string portableText(T v) {
    char buf[512];
    // Any error is reported here without stopping, so the text is still compared by the caller.
    auto r = tl::portable::toChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Every value of `values` is written as the library writes it.
template <class T>
void expectSameText(const std::vector<T>& values) {
    int mismatches = 0;
    for (T v : values) {
        const std::string expected = libraryText(v), got = portableText(v);
        // The count goes up for every difference, but only the first ten are printed, which keeps
        // a broad failure readable.
        if (expected != got && ++mismatches <= 10)
            ADD_FAILURE() << "value " << expected << " written as " << got;
    }
    EXPECT_EQ(mismatches, 0);
}

template <class T, class Bits>
std::vector<T> randomValues(int n, std::uint64_t seed) {
    // Random bits, not random numbers, reach all exponents as well as denormals, infinities and
    // NaNs. Bits must be as wide as T for the bit_cast; for float the cast keeps the low 32 bits
    // of each draw.
    std::mt19937_64 gen(seed);
    std::vector<T> out;
    for (int i = 0; i < n; ++i) out.push_back(std::bit_cast<T>(static_cast<Bits>(gen())));
    return out;
}

// The loop over powers of two starts at min_exponent - digits, for float -125 - 24 = -149, the
// exponent of the smallest denormal, and ends at 127, the last one before infinity.
template <class T>
std::vector<T> specialValues() {
    using L = std::numeric_limits<T>;
    std::vector<T> v = {T(0),
                        -T(0),
                        T(1),
                        T(-1),
                        T(0.1),
                        T(0.5),
                        T(100),
                        T(1e6),
                        T(1e7),
                        T(123456789),
                        T(1e-5),
                        T(3.14159),
                        L::max(),
                        L::lowest(),
                        L::min(),
                        L::denorm_min(),
                        -L::denorm_min(),
                        L::infinity(),
                        -L::infinity(),
                        L::quiet_NaN(),
                        -L::quiet_NaN(),
                        L::epsilon()};
    // Every power of two: just above one the gap below is half the gap above, which is where a
    // naive shortest search picks a longer text.
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) v.push_back(std::ldexp(T(1), e));
    // Whole numbers up to 1999 and hundredths up to 19.99: short decimal texts, most of whose
    // values have no exact binary form.
    for (int i = 0; i < 2000; ++i) {
        v.push_back(static_cast<T>(i));
        v.push_back(static_cast<T>(i) / T(100));
    }
    return v;
}

}  // namespace

TEST(Portability, FloatsAreWrittenAsTheLibraryWritesThem) {
    expectSameText(specialValues<float>());
    expectSameText(randomValues<float, std::uint32_t>(10000, 1));
}

TEST(Portability, DoublesAreWrittenAsTheLibraryWritesThem) {
    expectSameText(specialValues<double>());
    expectSameText(randomValues<double, std::uint64_t>(10000, 2));
}

TEST(Portability, WritingIntoTooSmallABufferFails) {
    // Four characters leave no room for a terminator, and none is written.
    char buf[4];
    auto r = tl::portable::toChars(buf, buf + sizeof buf, 3.25f);  // "3.25" fits exactly
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(std::string(buf, r.ptr), "3.25");
    // "123.25" needs six characters. The error comes with ptr at the end of the buffer, as
    // std::to_chars reports it.
    r = tl::portable::toChars(buf, buf + sizeof buf, 123.25f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(Portability, NumbersAreReadAsTheLibraryReadsThem) {
    // Accepted forms, what from_chars stops at, and what it refuses (leading '+' or spaces, hex
    // prefixes beyond the 0, bare points, out-of-range values that leave the target alone).
    const char* inputs[] = {"0",
                            "-0",
                            "1.5",
                            "-2.25e3",
                            "1e",
                            "1e+",
                            "1.5e3x",
                            ".5",
                            "5.",
                            ".",
                            "-",
                            "+1",
                            " 1",
                            "0x10",
                            "inF",
                            "-infinity",
                            "infin",
                            "nan",
                            "-nan(abc_1)",
                            "nan(",
                            "NaN()",
                            "1e-40",
                            "1e-50",
                            "1e39",
                            "3.4028236e38",
                            "1e-400",
                            "1e400",
                            "",
                            "123456789012345678901234567890",
                            "0.000000000000000000000000000000000000000001"};
    // Each input goes through both readers, and position, error code and value must agree.
    for (const char* s : inputs) {
        SCOPED_TRACE(s);
        const char* end = s + std::strlen(s);
        // Both targets start at 7, a value no input yields, so a reader that writes on a refused
        // input is caught.
        float a = 7, b = 7;
        auto ra = std::from_chars(s, end, a);
        auto rb = tl::portable::fromChars(s, end, b);
        EXPECT_EQ(rb.ptr - s, ra.ptr - s);
        EXPECT_EQ(rb.ec, ra.ec);
        // Comparing bits tells -0 from 0, which == would not. Any NaN matches any other here, and
        // the sign is checked separately.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b) == std::bit_cast<std::uint32_t>(a) ||
                      (std::isnan(a) && std::isnan(b)),
                  true);
        EXPECT_EQ(std::signbit(a), std::signbit(b));
        // The same inputs behave differently as doubles: 1e39 and 1e-50 are out of range for float
        // but fit here, while 1e400 and 1e-400 fit neither.
        double c = 7, d = 7;
        auto rc = std::from_chars(s, end, c);
        auto rd = tl::portable::fromChars(s, end, d);
        EXPECT_EQ(rd.ptr - s, rc.ptr - s);
        EXPECT_EQ(rd.ec, rc.ec);
        EXPECT_TRUE(c == d || (std::isnan(c) && std::isnan(d)));
    }
}

TEST(Portability, WrittenValuesReadBackToTheSameBits) {
    for (float v : randomValues<float, std::uint32_t>(5000, 3)) {
        // The text of a NaN does not carry all its bits, so it cannot be expected to come back the
        // same.
        if (std::isnan(v)) continue;
        const std::string text = portableText(v);
        float back = 0;
        auto r = tl::portable::fromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        // Bits are compared so that a lost sign of zero or an error in the last place would show.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << text;
    }
}
