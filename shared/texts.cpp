/*
 * Cuts a text at its line feeds and puts numbers into a pattern's placeholders. The two functions
 * share no state and return new strings.
 */
#include "texts.h"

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

// Reads the pattern once from left to right, so inserted digits are not searched for placeholders
// again.
std::string fill_text(const std::string& pattern, std::initializer_list<long long> numbers) {
    const std::vector<long long> values(numbers);
    std::string out;
    out.reserve(pattern.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only a single digit between braces counts: "{12}" is copied as it stands. With two
        // values, "{1}" takes the second and "{2}" stays.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (index < values.size()) {
                out += std::to_string(values[index]);
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}
