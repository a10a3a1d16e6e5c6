// The code's hash on Windows: PBKDF2 with HMAC-SHA-256 from the system's
// bcrypt.dll, 310,000 rounds, over a 16-byte salt from its random source.
// Stored as "pbkdf2-sha256$310000$<salt hex>$<hash hex>".
#include "code_hash.h"

#include <windows.h>
// bcrypt.h after windows.h: it uses its types.
#include <bcrypt.h>

#include <cstdint>
#include <vector>

namespace larnivo {

namespace {

// First part of the stored text. code_matches compares it exactly, so changing it makes every hash
// already stored stop matching.
constexpr const char* kMethod = "pbkdf2-sha256";
// Used for new hashes only: code_matches takes the count from the stored text, so older hashes
// still match after a change while their count stays within the bounds below.
constexpr unsigned long kRounds = 310000;
// A stored count outside these bounds is not one this program wrote; a huge
// one would stall the screen.
constexpr unsigned long long kMinRounds = 100000, kMaxRounds = 10000000;
// code_matches demands exactly these lengths, so changing either one refuses the hashes stored
// before.
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

// An NTSTATUS is negative for warnings and errors, and zero or positive for success and
// information.
bool ok(NTSTATUS status) { return status >= 0; }

std::string to_hex(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Reverses to_hex and takes only its lower-case digits. "a7" goes 10, shifted to 160, then 167. On
// false, `bytes` may hold the part already read.
bool from_hex(std::string_view text, std::vector<unsigned char>& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= c - '0';
            else if (c >= 'a' && c <= 'f') value |= c - 'a' + 10;
            else return false;
        }
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

bool derive(std::string_view code, const std::vector<unsigned char>& salt, unsigned long long rounds,
            std::vector<unsigned char>& hash) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    // PBKDF2 here runs over HMAC, so the provider has to be opened with the HMAC flag.
    if (!ok(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        return false;
    // The size set here is also the length asked of the derivation, so it must come before the
    // call.
    hash.assign(kHashBytes, 0);
    std::string phrase(code);
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(
        algorithm, reinterpret_cast<PUCHAR>(phrase.data()), static_cast<ULONG>(phrase.size()),
        const_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()), rounds, hash.data(),
        static_cast<ULONG>(hash.size()), 0);
    // Closed before the status is judged, so the handle is released on failure too.
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return ok(status);
}

}  // namespace

std::optional<std::string> hash_code(std::string_view code) {
    if (!is_valid_code(code)) return std::nullopt;
    std::vector<unsigned char> salt(kSaltBytes);
    // The null algorithm handle is allowed only together with the system-preferred flag.
    if (!ok(BCryptGenRandom(nullptr, salt.data(), static_cast<ULONG>(salt.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return std::nullopt;
    std::vector<unsigned char> hash;
    if (!derive(code, salt, kRounds, hash)) return std::nullopt;
    return std::string(kMethod) + "$" + std::to_string(kRounds) + "$" + to_hex(salt) + "$" + to_hex(hash);
}

bool code_matches(std::string_view code, std::string_view stored) {
    if (!is_valid_code(code)) return false;
    // method$rounds$salt$hash, nothing more.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Stopping at five parts is enough to see that there are too many: "a$b$c$d$" gives a fifth,
    // empty part and is refused below, however long the text goes on.
    while (parts.size() < 5) {
        const std::size_t end = stored.find('$', start);
        parts.push_back(stored.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts.size() != 4 || parts[0] != kMethod) return false;
    // At most nine digits keep the sum below from overflowing, and refusing a leading zero leaves
    // each count a single spelling.
    if (parts[1].empty() || parts[1].size() > 9 || parts[1][0] == '0') return false;
    unsigned long long rounds = 0;
    for (char c : parts[1]) {
        if (c < '0' || c > '9') return false;
        rounds = rounds * 10 + static_cast<unsigned>(c - '0');
    }
    if (rounds < kMinRounds || rounds > kMaxRounds) return false;
    std::vector<unsigned char> salt, want, got;
    if (!from_hex(parts[2], salt) || salt.size() != kSaltBytes) return false;
    if (!from_hex(parts[3], want) || want.size() != kHashBytes) return false;
    // The stored salt and count are used again, so the same code gives the same bytes.
    if (!derive(code, salt, rounds, got)) return false;
    return equal_in_constant_time(std::string_view(reinterpret_cast<const char*>(got.data()), got.size()),
                                  std::string_view(reinterpret_cast<const char*>(want.data()), want.size()));
}

}  // namespace larnivo
