// What every build's code hash shares: the form of a code.
#include "code_hash.h"

namespace larnivo {

bool is_valid_code(std::string_view code) {
    if (code.size() != 4) return false;
    for (char c : code)
        if (c < '0' || c > '9') return false;
    return true;
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
    // Every byte is looked at whatever the first difference, so the time
    // taken tells nothing about where two texts part.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return difference == 0;
}

}  // namespace larnivo
