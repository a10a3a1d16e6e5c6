// The browser build keeps no code of the care worker: the page has a care
// worker's screen of its own, and the game never asks for one.
#include "code_hash.h"

namespace larnivo {

std::optional<std::string> hash_code(std::string_view) { return std::nullopt; }

bool code_matches(std::string_view, std::string_view) { return false; }

}  // namespace larnivo
