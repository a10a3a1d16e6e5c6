// Cutting a text into its lines at line feeds: the one splitter that the
// wrapped texts and the guide page share.
#pragma once

#include <string>
#include <vector>

namespace larnivo {

// What a line feed at the very end of a text does.
enum class FinalLineFeed {
    StartsEmptyLine,  // n feeds give n + 1 lines: "" is one empty line, "a\n" is "a" and ""
    EndsLastLine,     // a feed ends the line before it: "" has no line, "a\n" is "a"
};

std::vector<std::string> split_at_line_feeds(const std::string& text, FinalLineFeed final_feed);

}  // namespace larnivo
