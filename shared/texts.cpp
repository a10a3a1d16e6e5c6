#include "texts.h"

namespace larnivo {

std::string fill_text(const std::string& pattern, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close != std::string::npos) {
                const std::string name = pattern.substr(i + 1, close - i - 1);
                bool filled = false;
                for (const auto& [key, value] : values) {
                    if (key == name) {
                        out += value;
                        filled = true;
                        break;
                    }
                }
                if (filled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += pattern[i++];
    }
    return out;
}

}  // namespace larnivo
