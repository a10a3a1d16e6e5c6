// The one UTF-8 decoder of the project: strict, as the Unicode standard
// defines well-formed UTF-8 (no overlong forms, no surrogates, nothing
// beyond U+10FFFF). Each maximal ill-formed subpart (the longest start of a
// sequence that could still have become well-formed, or else one byte)
// stands for one U+FFFD, the practice the standard recommends and browsers
// follow, so that every byte of the text is accounted for exactly once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace larnivo {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

struct Utf8Step {
    std::uint32_t code_point = 0;  // U+FFFD for an ill-formed part
    std::size_t length = 0;        // bytes taken, at least 1 while i < text.size()
    bool well_formed = false;
};

// The code point that starts at byte `i` of `text` (i < text.size()).
Utf8Step decode_utf8(std::string_view text, std::size_t i);

// Appends `code_point` (at most U+10FFFF) to `out` as UTF-8: the encoder
// the readers and checks that build text from code points share.
void append_utf8(std::string& out, std::uint32_t code_point);

// Unicode's White_Space property.
bool is_unicode_white_space(std::uint32_t code_point);

}  // namespace larnivo
