// The care worker's optional 4-digit code, kept only as a salted, slow hash
// made by the platform's own password hashing: on Linux libcrypt's
// yescrypt (crypt_gensalt_rn / crypt_rn), on Windows PBKDF2-HMAC-SHA256 from
// bcrypt.dll (BCryptDeriveKeyPBKDF2, salt from BCryptGenRandom). The stored
// text names its method, so each build reads only its own; a hash it cannot
// read never matches. The browser build keeps no code: there hash_code
// gives nothing and nothing matches.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace larnivo {

// A code is exactly four ASCII digits.
bool is_valid_code(std::string_view code);
// The stored form of `code` with a fresh salt; nothing when the code is not
// valid or the platform's hashing failed.
std::optional<std::string> hash_code(std::string_view code);
// Whether `code` is the one `stored` was made from (compared in constant time).
bool code_matches(std::string_view code, std::string_view stored);

// Whether two texts are equal, taking the same time wherever they differ.
bool equal_in_constant_time(std::string_view a, std::string_view b);

}  // namespace larnivo
