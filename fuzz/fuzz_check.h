// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then keeps the input as a finding), and strict readers of the
// formats the project writes, written apart from the writers they check.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../shared/utf8.h"

#define FUZZ_CHECK(cond, what)                                                              \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)

namespace fuzz {

using larnivo::append_utf8;

// Whether `s` is well-formed UTF-8, by the table of well-formed byte
// sequences of the Unicode standard (its Table 3-7).
inline bool is_valid_utf8(const std::string& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    auto in = [](unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; };
    while (i < n) {
        const unsigned char b0 = byte(i);
        if (b0 <= 0x7F) {
            i += 1;
        } else if (in(b0, 0xC2, 0xDF)) {
            if (i + 1 >= n || !in(byte(i + 1), 0x80, 0xBF)) return false;
            i += 2;
        } else if (in(b0, 0xE0, 0xEF)) {
            if (i + 2 >= n) return false;
            const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
            if (!in(byte(i + 1), lo, hi) || !in(byte(i + 2), 0x80, 0xBF)) return false;
            i += 3;
        } else if (in(b0, 0xF0, 0xF4)) {
            if (i + 3 >= n) return false;
            const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
            const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
            if (!in(byte(i + 1), lo, hi) || !in(byte(i + 2), 0x80, 0xBF) || !in(byte(i + 3), 0x80, 0xBF))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}


// Reads RFC 4180 records strictly: every record ends with CR LF; a field is
// either plain (no comma, quote, CR or LF) or quoted, with a doubled quote
// for a quote and a closing quote followed by a comma or the record's end.
// False on anything else, a last record without its CR LF included.
inline bool read_csv(const std::string& text, std::vector<std::vector<std::string>>& records) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        std::vector<std::string> fields;
        while (true) {
            std::string field;
            if (i < n && text[i] == '"') {
                ++i;
                while (true) {
                    if (i >= n) return false;
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"') return false;
                    field += text[i++];
                }
            }
            fields.push_back(field);
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n') {
                i += 2;
                break;
            }
            return false;
        }
        records.push_back(fields);
    }
    return true;
}

}  // namespace fuzz
