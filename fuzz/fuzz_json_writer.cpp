// The payload's JSON writer: every string literal is pure ASCII, reads back
// under a strict JSON reader, and gives back valid UTF-8 exactly (ill-formed
// input comes back as valid UTF-8 with U+FFFD in place of each ill-formed
// part); every finite double is written in JSON's number grammar, reads
// back as the same bits and is the shortest form (std::to_chars's).
#include <charconv>
#include <cmath>
#include <cstring>

#include "fuzz_check.h"
#include "shared/json_writer.h"

using namespace larnivo;

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool read_hex4(const std::string& s, std::size_t i, std::uint32_t& unit) {
    if (i + 4 > s.size()) return false;
    unit = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const int h = hex_value(s[i + k]);
        if (h < 0) return false;
        unit = unit * 16 + static_cast<std::uint32_t>(h);
    }
    return true;
}

// A JSON string literal (RFC 8259), the whole text; its value as UTF-8.
// Lone or misordered surrogate escapes are refused: the writer must never
// make them.
bool read_json_string(const std::string& s, std::string& value) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    std::size_t i = 1;
    const std::size_t end = s.size() - 1;
    while (i < end) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == '"') return false;
        if (c != '\\') {
            value += static_cast<char>(c);
            ++i;
            continue;
        }
        if (i + 1 >= end) return false;
        const char e = s[i + 1];
        i += 2;
        switch (e) {
            case '"': value += '"'; break;
            case '\\': value += '\\'; break;
            case '/': value += '/'; break;
            case 'b': value += '\b'; break;
            case 'f': value += '\f'; break;
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 't': value += '\t'; break;
            case 'u': {
                std::uint32_t unit = 0;
                if (!read_hex4(s, i, unit) || i + 4 > end) return false;
                i += 4;
                if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (i + 6 > end || s[i] != '\\' || s[i + 1] != 'u' || !read_hex4(s, i + 2, low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    i += 6;
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                fuzz::append_utf8(value, unit);
                break;
            }
            default: return false;
        }
    }
    return true;
}

// JSON's number grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool is_json_number(const std::string& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto digits = [&] {
        const std::size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i > start;
    };
    if (i < n && s[i] == '-') ++i;
    if (i < n && s[i] == '0') {
        ++i;
    } else if (!(i < n && s[i] >= '1' && s[i] <= '9') || !digits()) {
        return false;
    }
    if (i < n && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

// The number of U+FFFD in a valid UTF-8 text.
std::size_t replacements(const std::string& s) {
    std::size_t count = 0;
    for (std::size_t i = 0; (i = s.find("\xEF\xBF\xBD", i)) != std::string::npos; i += 3) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string quoted = json_quote(text);
    for (char c : quoted) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80, "string literal is pure ASCII");
    std::string back;
    FUZZ_CHECK(read_json_string(quoted, back), "string literal reads back under a strict reader");
    FUZZ_CHECK(fuzz::is_valid_utf8(back), "what reads back is valid UTF-8");
    if (fuzz::is_valid_utf8(text)) {
        FUZZ_CHECK(back == text, "valid UTF-8 round-trips exactly");
    } else {
        FUZZ_CHECK(replacements(back) > replacements(text), "ill-formed parts become U+FFFD");
        FUZZ_CHECK(back.size() <= 3 * text.size(), "at most one U+FFFD per input byte");
    }

    // The first eight bytes, whatever they hold, as a double.
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        const std::string number = json_number(value);
        if (!std::isfinite(value)) {
            FUZZ_CHECK(number == "null", "non-finite numbers are null");
        } else {
            FUZZ_CHECK(is_json_number(number), "number follows JSON's grammar");
            const double read = std::strtod(number.c_str(), nullptr);
            FUZZ_CHECK(std::memcmp(&read, &value, sizeof value) == 0, "number reads back as the same bits");
            char buf[64];
            const auto r = std::to_chars(buf, buf + sizeof buf, value);
            FUZZ_CHECK(number == std::string(buf, r.ptr), "number is std::to_chars's shortest form");
        }
    }
    return 0;
}
