/*
 * Checks how four-digit codes are validated, hashed and matched. hash_code gives an optional that
 * is empty for an invalid code, and code_matches takes a typed code and the stored text. Later
 * cases hand code_matches damaged or foreign text, which must give false, and compare texts of
 * equal and unequal length.
 */
#include "shared/code_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stored_code.h"

namespace larnivo {
namespace {

TEST(CodeHash, ACodeIsFourDigits) {
    for (const char* good : {"0000", "1234", "9999", "0007"}) EXPECT_TRUE(is_valid_code(good)) << good;
    // The full-width digits take several bytes each in UTF-8, so they are not ASCII digits. The
    // literal "12\0" "4" is split because "\04" would be read as one octal escape, and the length
    // 4 keeps the NUL inside the string.
    const std::vector<std::string> bad{"", "123", "12345", "12a4", " 123", "123 ", "１２３４", "-123", "+123",
                                       std::string("12\0" "4", 4), "12.4"};
    for (const std::string& code : bad) {
        EXPECT_FALSE(is_valid_code(code)) << code;
        EXPECT_FALSE(hash_code(code).has_value()) << code;
    }
}

TEST(CodeHash, AHashMatchesItsCodeAndNoOther) {
    const auto stored = hash_code("2580");
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(testing_support::stored_text_shows_code(*stored, "2580"));  // never the code itself
    EXPECT_TRUE(code_matches("2580", *stored));
    // Near misses: one digit off, the same digits reordered, a prefix, an extension and nothing at
    // all.
    for (const char* other : {"2581", "0258", "8052", "0000", "258", "25800", ""})
        EXPECT_FALSE(code_matches(other, *stored)) << other;
}

// The check above: a field that is the code shows it; the same digits inside
// a salt or hash, as random hex holds now and then, do not.
TEST(CodeHash, TheCheckForTheCodeLooksAtWholeFields) {
    using testing_support::stored_text_shows_code;
    EXPECT_TRUE(stored_text_shows_code("2580", "2580"));
    EXPECT_TRUE(stored_text_shows_code("pbkdf2-sha256$310000$2580$ab", "2580"));
    EXPECT_TRUE(stored_text_shows_code("pbkdf2-sha256$310000$ab$2580", "2580"));
    // Here 2580 sits inside the longer fields 0a2580ff and ab25801c, so no whole field equals it.
    EXPECT_FALSE(stored_text_shows_code("pbkdf2-sha256$310000$0a2580ff$ab25801c", "2580"));
    EXPECT_FALSE(stored_text_shows_code("$y$j9T$x2580y$", "2580"));
}

TEST(CodeHash, TwoHashesOfOneCodeDifferByTheirSalt) {
    const auto first = hash_code("1111");
    const auto second = hash_code("1111");
    // Both optionals are dereferenced below, which is undefined when empty, so the test must stop
    // here on failure.
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(code_matches("1111", *first));
    EXPECT_TRUE(code_matches("1111", *second));
}

TEST(CodeHash, AStoredTextThatIsNoHashOfOursNeverMatches) {
    const auto stored = hash_code("4321");
    ASSERT_TRUE(stored.has_value());
    // The twenty nines exceed what 64 bits can hold, so the count cannot be parsed as an ordinary
    // integer.
    std::vector<std::string> garbage{"", "4321", "$", "$$$", "$y$", "$y$j9T$", "*", "*0", "$1$abc$def",
                                     "$6$salt$hash", "pbkdf2-sha256$", "pbkdf2-sha256$310000$$",
                                     "pbkdf2-sha256$0$00$00", "pbkdf2-sha256$99999999999999999999$00$00",
                                     std::string(5000, 'x'), std::string("$y$\0", 4)};
    // The real hash, damaged: cut short, one character changed, something added.
    garbage.push_back(stored->substr(0, stored->size() - 1));
    garbage.push_back(stored->substr(0, stored->size() / 2));
    std::string changed = *stored;
    // Picking B when the last character is already A guarantees a real change at the same length.
    changed.back() = changed.back() == 'A' ? 'B' : 'A';
    garbage.push_back(changed);
    garbage.push_back(*stored + "x");
    // The explicit length 1 matters: without it the literal would be an empty string and nothing
    // would be appended.
    garbage.push_back(*stored + std::string("\0", 1));
    garbage.push_back(" " + *stored);
    for (const std::string& text : garbage) EXPECT_FALSE(code_matches("4321", text)) << text;
}

TEST(CodeHash, TextsAreComparedWhole) {
    EXPECT_TRUE(equal_in_constant_time("", ""));
    EXPECT_TRUE(equal_in_constant_time("abc", "abc"));
    EXPECT_FALSE(equal_in_constant_time("abc", "abd"));
    EXPECT_FALSE(equal_in_constant_time("abc", "ab"));
    EXPECT_FALSE(equal_in_constant_time("ab", "abc"));
    EXPECT_FALSE(equal_in_constant_time("", "a"));
}

}  // namespace
}  // namespace larnivo
