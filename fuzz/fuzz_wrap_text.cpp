// wrap_text with the built-in face, and the UTF-8 decoder beneath it.
//
// The decoder, against a reference written apart from it: each step takes
// the maximal ill-formed part (or the well-formed sequence) that starts
// there, so the steps cover every byte once. wrap_text: never empty; one
// line per line feed and more; no line holds a line feed or starts or ends
// with a space; a line wider than the limit is a single word; and no byte
// other than white space vanishes or appears.
#include <fuzzer/FuzzedDataProvider.h>

#include <memory>

#include "engine/font_lookup.h"
#include "fuzz_check.h"
#include "shared/senior_helpers.h"
#include "shared/utf8.h"

using namespace larnivo;

namespace {

// Bytes of the longest start at `i` that is, or could still become, a
// well-formed sequence; and whether it is a whole one.
std::size_t reference_step(const std::string& s, std::size_t i, bool& whole) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = b(i);
    whole = false;
    if (b0 < 0x80) {
        whole = true;
        return 1;
    }
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) need = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) need = 3, lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    else if (b0 >= 0xF0 && b0 <= 0xF4) need = 4, lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
    else return 1;
    std::size_t k = 1;
    while (k < need && i + k < s.size()) {
        const unsigned char c = b(i + k);
        const bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
        if (!ok) break;
        ++k;
    }
    whole = k == need;
    return k;
}

// The text without its white space, as the strict decoder reads it.
std::string without_white_space(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Step step = decode_utf8(s, i);
        if (!is_unicode_white_space(step.code_point)) out.append(s, i, step.length);
        i += step.length;
    }
    return out;
}

const Font& font(int which) {
    static std::unique_ptr<Font> fonts[2];
    static const int sizes[2] = {16, 34};
    if (!fonts[which]) fonts[which] = font_lookup::open_default_font(sizes[which]);
    if (!fonts[which]) std::abort();
    return *fonts[which];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int which = in.ConsumeBool() ? 1 : 0;
    const int max_width = in.ConsumeIntegralInRange<int>(-8, 1500);
    const std::string text = in.ConsumeRemainingBytesAsString();

    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = decode_utf8(text, i);
        bool whole = false;
        const std::size_t length = reference_step(text, i, whole);
        FUZZ_CHECK(step.length == length, "step takes the maximal part");
        FUZZ_CHECK(step.well_formed == whole, "well-formed exactly when the reference says so");
        if (whole) {
            std::string again;
            fuzz::append_utf8(again, step.code_point);
            FUZZ_CHECK(again == text.substr(i, length), "code point encodes back to its bytes");
        } else {
            FUZZ_CHECK(step.code_point == kReplacementCharacter, "ill-formed part is U+FFFD");
        }
        i += step.length;
    }

    const Font& f = font(which);
    const std::vector<std::string> lines = wrap_text(text, f, max_width);
    FUZZ_CHECK(!lines.empty(), "never empty");
    std::size_t feeds = 0;
    for (char c : text) feeds += c == '\n';
    FUZZ_CHECK(lines.size() >= feeds + 1, "at least one line per paragraph");
    std::string joined;
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find('\n') == std::string::npos, "no line feed inside a line");
        FUZZ_CHECK(line.empty() || (line.front() != ' ' && line.back() != ' '), "no space at either end");
        if (line.find(' ') != std::string::npos) FUZZ_CHECK(f.measure(line) <= max_width, "a joined line fits");
        joined += line;
        joined += '\n';
    }
    FUZZ_CHECK(without_white_space(joined) == without_white_space(text), "no byte vanishes or appears");
    return 0;
}
