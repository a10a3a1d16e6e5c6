// A small JSON reader for the tests' fixtures (objects, arrays, strings,
// whole numbers, true, false, null): enough for the expectations the desktop
// and the page share. A malformed fixture throws, naming where.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../../shared/utf8.h"

namespace testing_support {

// `kind` tells which of the other fields holds the value; the rest keep their defaults. Objects
// and arrays own their children, so a parsed tree does not depend on the source text.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    std::int64_t number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // Throws for a missing key and for a value that is not an object, and never inserts, unlike
    // std::map's own operator[]. A chain such as v["a"]["b"] therefore stops at the first wrong
    // step.
    const JsonValue& operator[](const std::string& key) const {
        const auto it = members.find(key);
        if (kind != Kind::Object || it == members.end()) throw std::runtime_error("no member " + key);
        return it->second;
    }
    bool is_null() const { return kind == Kind::Null; }
};

class JsonReader {
public:
    // The only way in: it reads one value, then white space, and requires the end of the text.
    // This last test is also what rejects "1.5", where the number stops before the point.
    static JsonValue parse(std::string_view text) {
        JsonReader r(text);
        JsonValue v = r.value();
        r.space();
        if (r.pos_ != r.text_.size()) r.fail("text after the value");
        return v;
    }

private:
    // Keeps a view and not a copy, which works because a reader lives only inside parse().
    explicit JsonReader(std::string_view text) : text_(text) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at byte " + std::to_string(pos_));
    }
    void space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' ||
                                       text_[pos_] == '\t'))
            ++pos_;
    }
    // Moves on only when the whole word matches, so callers can try one alternative after another
    // from the same place. It skips no white space; callers call space() first where it is
    // allowed. Near the end substr gives a shorter piece, which does not match.
    bool take(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    // Reads exactly four hex digits, the highest first: "00e9" gives 0xE9.
    std::uint32_t hex4() {
        if (pos_ + 4 > text_.size()) fail("short \\u escape");
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else fail("bad \\u escape");
        }
        return v;
    }
    // Starts at the opening quote and ends just past the closing one. Bytes outside escapes are
    // copied unchanged, so UTF-8 text passes through as it is.
    std::string string() {
        if (!take("\"")) fail("expected a string");
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) fail("string never closed");
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) fail("escape at the end");
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp = hex4();
                    // A high surrogate followed by another escape is joined into one code point,
                    // since each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10)
                    // + 0x200 = 0x1F600.
                    if (cp >= 0xD800 && cp < 0xDC00 && take("\\u")) {
                        const std::uint32_t low = hex4();
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    larnivo::append_utf8(out, cp);
                    break;
                }
                default: fail("bad escape");
            }
        }
    }
    // Picks the form by the next byte and calls itself for members and items. On return pos_ is
    // just past the value; white space after it is left to the caller.
    JsonValue value() {
        space();
        JsonValue v;
        if (pos_ >= text_.size()) fail("expected a value");
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            v.kind = JsonValue::Kind::Object;
            space();
            // The empty object is accepted only here. After a comma a key must follow, so {"a":1,}
            // fails in string().
            if (take("}")) return v;
            while (true) {
                space();
                std::string key = string();
                space();
                if (!take(":")) fail("expected ':'");
                // When a key comes twice, the later value replaces the earlier one.
                v.members[key] = value();
                space();
                if (take("}")) return v;
                if (!take(",")) fail("expected ',' or '}'");
            }
        }
        if (c == '[') {
            ++pos_;
            v.kind = JsonValue::Kind::Array;
            space();
            if (take("]")) return v;
            while (true) {
                // After a comma another value must follow, so "[1,]" fails with "expected a
                // value".
                v.items.push_back(value());
                space();
                if (take("]")) return v;
                if (!take(",")) fail("expected ',' or ']'");
            }
        }
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            v.text = string();
            return v;
        }
        if (take("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
            return v;
        }
        if (take("false")) {
            v.kind = JsonValue::Kind::Bool;
            return v;
        }
        if (take("null")) return v;
        // Whatever matched none of the forms above must be a number; the digit test below rejects
        // everything else, a lone '-' included.
        v.kind = JsonValue::Kind::Number;
        const bool negative = take("-");
        if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') fail("expected a value");
        // Builds the number digit by digit, then applies the sign: "-12" goes 1, 12, -12.
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            v.number = v.number * 10 + (text_[pos_++] - '0');
        if (negative) v.number = -v.number;
        return v;
    }

    std::string_view text_;
    // The next unread byte, moved by every reading method and reported by fail(). It never passes
    // the end of the text, which substr in take() relies on.
    std::size_t pos_ = 0;
};

}  // namespace testing_support
