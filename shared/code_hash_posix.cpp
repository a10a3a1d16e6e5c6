// The code's hash on Linux: libcrypt's yescrypt, the method Debian's own
// passwords use, with a fresh salt from the system's random source.
#include "code_hash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace larnivo {

namespace {

constexpr const char* kMethod = "$y$";

// crypt_rn's work area is large (some 32 KB): on the heap, zeroed as the
// library asks before first use.
std::unique_ptr<crypt_data> new_work_area() {
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    return data;
}

std::optional<std::string> run_crypt(std::string_view code, const std::string& setting) {
    const auto data = new_work_area();
    const std::string phrase(code);
    const char* out = crypt_rn(phrase.c_str(), setting.c_str(), data.get(), static_cast<int>(sizeof(crypt_data)));
    if (!out || out[0] == '*') return std::nullopt;
    std::string result = out;
    std::memset(data.get(), 0, sizeof(crypt_data));  // the code in its work area
    return result;
}

}  // namespace

std::optional<std::string> hash_code(std::string_view code) {
    if (!is_valid_code(code)) return std::nullopt;
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes given: the library takes them from the system.
    if (!crypt_gensalt_rn(kMethod, 0, nullptr, 0, setting, sizeof setting)) return std::nullopt;
    std::optional<std::string> hashed = run_crypt(code, setting);
    if (!hashed || hashed->rfind(kMethod, 0) != 0) return std::nullopt;
    return hashed;
}

bool code_matches(std::string_view code, std::string_view stored) {
    if (!is_valid_code(code)) return false;
    // Only this build's own method; a NUL inside would cut the text short.
    if (stored.rfind(kMethod, 0) != 0 || stored.find('\0') != std::string_view::npos) return false;
    const std::optional<std::string> again = run_crypt(code, std::string(stored));
    return again && equal_in_constant_time(*again, stored);
}

}  // namespace larnivo
