// The strict UTF-8 decoder: what each byte sequence decodes to, and how many
// bytes each step takes, so that no byte is skipped or read twice.
#include "shared/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace larnivo;

namespace {

constexpr std::uint32_t R = kReplacementCharacter;

// The code points of a text, step by step, with the bytes each step took.
std::vector<std::pair<std::uint32_t, std::size_t>> steps(const std::string& text) {
    std::vector<std::pair<std::uint32_t, std::size_t>> out;
    // There is no increment here; the decoder's own length moves the index, so a wrong length
    // shows up as wrong later steps.
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step s = decode_utf8(text, i);
        EXPECT_GE(s.length, 1u);
        // R alone is ambiguous: it is the answer for ill-formed bytes and also for a text that
        // really contains EF BF BD. Comparing the three bytes at i tells the two apart, and only
        // the second may be marked well formed.
        EXPECT_EQ(s.well_formed, s.code_point != R || text.compare(i, 3, "\xEF\xBF\xBD") == 0);
        out.emplace_back(s.code_point, s.length);
        i += s.length;
    }
    return out;
}

TEST(Utf8, EachMaximalIllFormedPartIsOneReplacement) {
    using Steps = std::vector<std::pair<std::uint32_t, std::size_t>>;
    struct Case {
        const char* name;
        std::string text;
        Steps expected;
    };
    // A prefix that could still have become a character is replaced as a whole: F0 9F 98 before a
    // space is one step of 3. A byte that cannot follow its lead ends the part at once: 80 after
    // E0 gives three steps of 1. The literal is split before "b" because a hex escape would
    // otherwise take b as a further digit.
    const std::vector<Case> cases = {
        {"ascii", "a ~", {{'a', 1}, {' ', 1}, {'~', 1}}},
        {"nul", std::string("\0", 1), {{0, 1}}},
        {"two bytes", "\xC3\xA9", {{0xE9, 2}}},
        {"hangul", "\xEB\x8B\xA8", {{0xB2E8, 3}}},
        {"four bytes", "\xF0\x9F\x98\x80", {{0x1F600, 4}}},
        {"last code point", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4}}},
        {"U+FFFD itself", "\xEF\xBF\xBD", {{R, 3}}},
        {"lone continuation", "\x80", {{R, 1}}},
        {"overlong space", "a\xC0\xA0" "b", {{'a', 1}, {R, 1}, {R, 1}, {'b', 1}}},
        {"overlong C1", "\xC1\xBF", {{R, 1}, {R, 1}}},
        {"overlong three bytes", "\xE0\x80\xAF", {{R, 1}, {R, 1}, {R, 1}}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
        {"surrogate", "\xED\xA0\x80", {{R, 1}, {R, 1}, {R, 1}}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
        {"F5 and beyond", "\xF5\xFF", {{R, 1}, {R, 1}}},
        {"cut short at the end", "a\xE2\x82", {{'a', 1}, {R, 2}}},
        {"cut short before ascii", "\xE2\x82x", {{R, 2}, {'x', 1}}},
        {"four cut after three", "\xF0\x9F\x98 ", {{R, 3}, {' ', 1}}},
        {"lead then lead", "\xC3\xC3\xA9", {{R, 1}, {0xE9, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(steps(c.text), c.expected) << c.name;
}

TEST(Utf8, WhiteSpaceIsUnicodesWhiteSpace) {
    // For the run 2000 to 200A only the two ends are tried.
    for (std::uint32_t cp : {0x09u, 0x0Au, 0x0Bu, 0x0Cu, 0x0Du, 0x20u, 0x85u, 0xA0u, 0x1680u, 0x2000u, 0x200Au,
                             0x2028u, 0x2029u, 0x202Fu, 0x205Fu, 0x3000u})
        EXPECT_TRUE(is_unicode_white_space(cp)) << cp;
    // Mostly neighbours of the accepted values: 08 and 0E enclose 09 to 0D, 21 follows 20, and
    // 200B follows 200A.
    for (std::uint32_t cp : {0x00u, 0x08u, 0x0Eu, 0x1Fu, 0x21u, 0x200Bu, 0xFEFFu, 0xFFFDu, 0xAC00u})
        EXPECT_FALSE(is_unicode_white_space(cp)) << cp;
}

}  // namespace
