// The one line splitter, in both of its modes.
#include "shared/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace larnivo;

namespace {

// Text with n line feeds has n + 1 pieces. StartsEmptyLine keeps them all; EndsLastLine drops the
// last piece if it is empty, so "a\n\n" gives three lines or two, and empty text one or none. Only
// the line feed splits, so a carriage return stays in its line.
TEST(TextLines, BothModesOfTheFinalFeed) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        Lines starts_empty_line;
        Lines ends_last_line;
    };
    const std::vector<Case> cases = {
        {"", {""}, {}},
        {"a", {"a"}, {"a"}},
        {"a\n", {"a", ""}, {"a"}},
        {"\n", {"", ""}, {""}},
        {"a\nb", {"a", "b"}, {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b", ""}, {"a", "", "b"}},
        {"a\n\n", {"a", "", ""}, {"a", ""}},
        {"a\r\nb", {"a\r", "b"}, {"a\r", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_at_line_feeds(c.text, FinalLineFeed::StartsEmptyLine), c.starts_empty_line) << c.text;
        EXPECT_EQ(split_at_line_feeds(c.text, FinalLineFeed::EndsLastLine), c.ends_last_line) << c.text;
    }
}

}  // namespace
