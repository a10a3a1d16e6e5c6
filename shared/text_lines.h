// Cutting a text into its lines at line feeds: the one splitter that the
// wrapped texts and the guide page share; and wrapping a text into lines no
// wider than a width, by any TextMeasure (a Font, or the browser's table).
#pragma once

#include <string>
#include <vector>

#include "text_measure.h"

namespace larnivo {

// What a line feed at the very end of a text does.
enum class FinalLineFeed {
    StartsEmptyLine,  // n feeds give n + 1 lines: "" is one empty line, "a\n" is "a" and ""
    EndsLastLine,     // a feed ends the line before it: "" has no line, "a\n" is "a"
};

std::vector<std::string> split_at_line_feeds(const std::string& text, FinalLineFeed final_feed);

// Lines of `text` no wider than max_width where words allow; never empty.
// A line feed starts a new line; words are broken at Unicode white space.
std::vector<std::string> wrap_text(const std::string& text, const TextMeasure& measure, int max_width);

}  // namespace larnivo
