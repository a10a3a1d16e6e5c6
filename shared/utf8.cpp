// Strict UTF-8 decoding.
#include "utf8.h"

namespace larnivo {

// Reads the lead byte for the length and its payload bits, then adds six bits from each
// continuation byte. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
Utf8Step decode_utf8(std::string_view text, std::size_t i) {
    const std::size_t n = text.size();
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return {c, 1, true};
    // The first continuation byte's range is narrower after E0 (no overlong
    // three-byte forms), ED (no surrogates), F0 (no overlong four-byte
    // forms) and F4 (nothing beyond U+10FFFF).
    std::size_t length = 0;
    std::uint32_t cp = 0;
    // The range allowed for the second byte; later bytes use the full 80 to BF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return {kReplacementCharacter, 1, false};  // C0, C1, F5-FF or a lone continuation byte
    }
    std::size_t k = 1;
    for (; k < length; ++k) {
        // A sequence cut off by the end of the text leaves the loop the same way as one with a
        // wrong byte.
        if (i + k >= n) break;
        const auto d = static_cast<unsigned char>(text[i + k]);
        const unsigned char first = k == 1 ? lo : 0x80;
        const unsigned char last = k == 1 ? hi : 0xBF;
        if (d < first || d > last) break;
        cp = (cp << 6) | (d & 0x3F);
    }
    // `k` counts the bytes accepted so far and excludes the one that failed, so decoding resumes
    // at that byte. E2 82 41 gives a length of 2 and then 'A'; ED A0 80 gives a length of 1,
    // because A0 is above 9F.
    if (k < length) return {kReplacementCharacter, k, false};
    return {cp, length, true};
}

bool is_unicode_white_space(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// The limits are the largest values that 7, 11 and 16 payload bits can hold. 0x20AC takes three
// bytes: E0|2, 80|2 and 80|2C, which is E2 82 AC.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace larnivo
