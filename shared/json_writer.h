// JSON text for the page: string literals and numbers, ASCII only.
#pragma once

#include <string>

namespace larnivo {

// A JSON string literal for UTF-8 text: \" \\ \n \r \t \b \f, \u00xx for the
// other control characters and DEL, \uxxxx (lowercase) for everything beyond
// ASCII, a surrogate pair beyond U+FFFF. Each maximal ill-formed part of the
// UTF-8 becomes one U+FFFD (utf8.h).
std::string json_quote(const std::string& utf8);

// The shortest decimal that reads back as the same double, written as
// std::to_chars writes it: plain ("1.25", "100", "0.001") unless the
// exponent form is shorter ("1e+22", "7.291122019556398e-304"); among
// equally short decimals the one nearest the value. null for infinities and
// NaN, which JSON cannot hold.
std::string json_number(double value);

}  // namespace larnivo
