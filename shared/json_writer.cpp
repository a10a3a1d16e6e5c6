// JSON string literals and shortest round-trip numbers.
#include "json_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "utf8.h"

namespace larnivo {

namespace {

void append_u_escape(std::string& out, std::uint32_t unit) {
    static const char* hex = "0123456789abcdef";
    out += "\\u";
    out += hex[(unit >> 12) & 15];
    out += hex[(unit >> 8) & 15];
    out += hex[(unit >> 4) & 15];
    out += hex[unit & 15];
}

void append_code_point(std::string& out, std::uint32_t cp) {
    switch (cp) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        default: break;
    }
    if (cp >= 0x20 && cp <= 0x7E) {
        out += static_cast<char>(cp);
    } else if (cp <= 0xFFFF) {
        append_u_escape(out, cp);
    } else {
        const std::uint32_t v = cp - 0x10000;
        append_u_escape(out, 0xD800 + (v >> 10));
        append_u_escape(out, 0xDC00 + (v & 0x3FF));
    }
}

// A decimal d.ddd x 10^exponent: its significant digits (the first not 0
// unless the value is 0) and the exponent of the first.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The decimal of `digits` significant digits nearest to `value` (> 0), as
// printf's %e rounds it: correctly, on every C library this builds with.
Decimal nearest_decimal(double value, int digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    Decimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return d;
}

std::string scientific_text(const Decimal& d) {
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1, std::string::npos);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exp;
}

bool reads_back_as(const Decimal& d, double value) {
    return std::strtod(scientific_text(d).c_str(), nullptr) == value;
}

// The next decimal of the same number of digits above (+1) or below (-1).
Decimal step(Decimal d, int direction) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (direction > 0) {
        for (; i >= 0 && s[i] == '9'; --i) s[i] = '0';
        if (i >= 0) {
            ++s[i];
        } else {  // 9.99 -> 1.00 x 10 more
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        }
    } else {
        for (; i >= 0 && s[i] == '0'; --i) s[i] = '9';
        --s[i];  // s[0] is never 0 for a value > 0
        if (s[0] == '0') {  // 1.00 -> 9.99 x 10 less: the nearest below has one more 9
            s.erase(s.begin());
            s += '9';
            --d.exponent;
        }
    }
    return d;
}

// The fewest significant digits that read back as `value` (> 0, finite).
// The nearest decimal of n digits is printf's; when it does not read back
// but some other of n digits does, one of its two neighbours does (the
// values that read back form an interval around `value`, and the nearest
// decimal lies between `value` and any other on its side). That neighbour
// case is where printf's precision search alone falls short.
Decimal shortest_decimal(double value) {
    for (int n = 1; n < 17; ++n) {
        const Decimal nearest = nearest_decimal(value, n);
        if (reads_back_as(nearest, value)) return nearest;
        for (int direction : {-1, +1}) {
            const Decimal neighbour = step(nearest, direction);
            if (reads_back_as(neighbour, value)) return neighbour;
        }
    }
    return nearest_decimal(value, 17);  // 17 digits always read back
}

}  // namespace

std::string json_quote(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    const std::string_view text(utf8);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step s = decode_utf8(text, i);
        append_code_point(out, s.code_point);
        i += s.length;
    }
    out += '"';
    return out;
}

std::string json_number(double value) {
    if (!std::isfinite(value)) return "null";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    Decimal d = shortest_decimal(std::fabs(value));
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();

    // Plain form: the digits with the point (and zeros) where the exponent puts it.
    const int n = static_cast<int>(d.digits.size());
    std::string plain;
    if (d.exponent >= n - 1) {
        plain = d.digits + std::string(static_cast<std::size_t>(d.exponent - (n - 1)), '0');
    } else if (d.exponent >= 0) {
        plain = d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
    } else {
        plain = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
    const std::string scientific = scientific_text(d);
    if (plain.size() > scientific.size()) return sign + scientific;
    if (d.exponent > n - 1) {
        // An integer beyond the digits that tell it apart: its zeros are
        // written as the exact value, as std::to_chars does (same length).
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
        plain = buf;
    }
    return sign + plain;
}

}  // namespace larnivo
