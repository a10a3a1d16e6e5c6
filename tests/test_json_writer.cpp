// JSON text: string literals (ASCII only, strict UTF-8) and shortest
// round-trip numbers.
#include "shared/json_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace larnivo;

namespace {

TEST(JsonWriter, StringsAreAsciiWithTheShortEscapesAndLowercaseHex) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"", R"("")"},
        {"plain / text ~", R"("plain / text ~")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"단계", R"("\ub2e8\uacc4")"},
        {"é©", R"("\u00e9\u00a9")"},
        {"\xef\xbf\xbd", R"("\ufffd")"},                    // U+FFFD itself
        {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},          // U+1F600, a surrogate pair
        {"\xf4\x8f\xbf\xbf", R"("\udbff\udfff")"},          // U+10FFFF, the last code point
        {"\x80", R"("\ufffd")"},                            // lone continuation byte
        {"a\xe2\x82", R"("a\ufffd")"},                      // sequence cut short at the end
        {"\xe2\x82x", R"("\ufffdx")"},                      // cut short before ASCII
        {"\xc0\xaf", R"("\ufffd\ufffd")"},                  // overlong form of '/'
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},        // an encoded surrogate
        {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // beyond U+10FFFF
        {"\xff\xfe", R"("\ufffd\ufffd")"},
    };
    for (const auto& c : cases) EXPECT_EQ(json_quote(c.in), c.out) << c.out;
}

TEST(JsonWriter, NumbersAreTheShortestThatReadBack) {
    struct Case {
        double in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {1.25, "1.25"}, {1.15, "1.15"}, {0.1, "0.1"}, {1.0, "1"}, {-2.5, "-2.5"},
        {1.0 / 3, "0.3333333333333333"}, {1e21, "1e+21"}, {5e-324, "5e-324"},
        {0.0, "0"}, {-0.0, "-0"}, {100.0, "100"}, {123456.0, "123456"}, {1e16, "1e+16"}, {0.001, "0.001"},
        {1.5e-7, "1.5e-07"}, {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        // The nearest decimal of 16 digits does not read back, its neighbour does.
        {7.2911220195563975e-304, "7.291122019556398e-304"},
        {std::numeric_limits<double>::quiet_NaN(), "null"}, {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(json_number(c.in), c.out) << c.out;
    // Shortest round trip, not merely a round trip.
    EXPECT_EQ(std::strtod(json_number(0.3).c_str(), nullptr), 0.3);
    EXPECT_EQ(json_number(0.3), "0.3");
}

// Every double written as std::to_chars writes its shortest form: random
// bit patterns (all exponents, subnormals included), integers and powers of
// ten, where the choice between plain and exponent form changes.
TEST(JsonWriter, NumbersMatchToCharsForEveryKindOfDouble) {
    auto to_chars_text = [](double v) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    std::vector<double> values;
    std::mt19937_64 rng(20261215);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (int e = -325; e <= 308; ++e) {
        values.push_back(std::pow(10.0, e));
        values.push_back(std::nextafter(std::pow(10.0, e), 0.0));
        values.push_back(1.5 * std::pow(10.0, e));
    }
    for (long long n = 1; n < (1LL << 54); n = n * 3 + 1) values.push_back(static_cast<double>(n));
    for (double v : values) ASSERT_EQ(json_number(v), to_chars_text(v)) << std::hexfloat << v;
}

TEST(JsonWriter, ValidUtf8RoundTripsThroughTheEscapes) {
    // Every code point's escape, read back as JSON reads its escapes, gives
    // the code point again; surrogates have no UTF-8 form and are skipped.
    auto encode = [](std::uint32_t cp) {
        std::string s;
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return s;
    };
    for (std::uint32_t cp = 0x80; cp <= 0x10FFFF; cp += (cp < 0x10000 ? 1 : 97)) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string q = json_quote(encode(cp));
        std::uint32_t got = 0;
        if (cp < 0x10000) {
            ASSERT_EQ(q.size(), 8u) << q;
            got = static_cast<std::uint32_t>(std::stoul(q.substr(3, 4), nullptr, 16));
        } else {
            ASSERT_EQ(q.size(), 14u) << q;
            const auto hi = std::stoul(q.substr(3, 4), nullptr, 16);
            const auto lo = std::stoul(q.substr(9, 4), nullptr, 16);
            ASSERT_TRUE(hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF) << q;
            got = static_cast<std::uint32_t>(0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00));
        }
        ASSERT_EQ(got, cp) << q;
    }
}

}  // namespace
