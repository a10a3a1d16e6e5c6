// Lines at line feeds.
#include "text_lines.h"

namespace larnivo {

std::vector<std::string> split_at_line_feeds(const std::string& text, FinalLineFeed final_feed) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            if (start < text.size() || final_feed == FinalLineFeed::StartsEmptyLine) lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace larnivo
