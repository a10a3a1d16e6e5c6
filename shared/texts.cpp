#include "texts.h"

namespace larnivo {

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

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
