// Names filled into a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/texts.h"

using namespace larnivo;

// Filling is a single pass over the pattern: x stands for "{total}", and that text is kept as it
// is, not turned into 6. An unknown name, empty braces or a missing closing brace leave the
// pattern unchanged there.
TEST(Texts, FillReplacesKnownNamesOnly) {
    struct Case {
        std::string pattern;
        std::string want;
    };
    const std::vector<std::pair<std::string, std::string>> values = {{"score", "5"}, {"total", "6"}, {"x", "{total}"}};
    const std::vector<Case> cases = {
        {"이번 단계 점수 {score} / {total}", "이번 단계 점수 5 / 6"},
        {"{total}{score}{score}", "655"},
        {"{unknown} {score", "{unknown} {score"},
        {"{}{x}", "{}{total}"},  // a value is not filled again
        {"", ""},
        {"{", "{"},
    };
    for (const Case& c : cases) EXPECT_EQ(fill_text(c.pattern, values), c.want) << c.pattern;
}
