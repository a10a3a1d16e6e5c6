// The texts of the antonym title.
#include "titles/antonym/language.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace larnivo;

// Checks the Korean texts that LanguageManager gives: lookup by key, the answer for a missing key,
// the title and subtitle, and the lines of the guide. A missing key comes back as itself, and the
// test of the screens' keys relies on this to notice a gap in the table.
TEST(LanguageManager, LooksUpTextsByKey) {
    const LanguageManager manager;
    const TextSource& texts = manager;
    EXPECT_EQ(texts.get_text("correct"), "맞았습니다.");
    EXPECT_EQ(texts.get_text("wrong"), "뜻이 정반대인 낱말을 찾아 보세요.");
    EXPECT_EQ(texts.get_text("press_esc"), "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다.");
    EXPECT_EQ(texts.get_text("level"), "단계");
    EXPECT_EQ(texts.get_text("controls"), texts.get_subtitle());
}

TEST(LanguageManager, EveryKeyTheScreensUseIsInTheTable) {
    const LanguageManager manager;
    // A key added here also needs the count of 15 below raised.
    const char* keys[] = {"press_space", "controls", "press_i",      "level", "question",
                          "score",       "pick_answer", "correct",   "wrong", "complete",
                          "next_level",  "all_complete", "menu",     "license_title", "press_esc"};
    std::set<std::string> seen;
    for (const char* key : keys) {
        const std::string text = manager.get_text(key);
        EXPECT_NE(text, key);
        EXPECT_FALSE(text.empty());
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 15u);  // no two keys share a text
}

TEST(LanguageManager, MissingKeyGivesTheKeyItself) {
    const LanguageManager manager;
    EXPECT_EQ(manager.get_text("hint"), "hint");
    // Keys are matched by case: "correct" has a text, "Correct" has none.
    EXPECT_EQ(manager.get_text("Correct"), "Correct");
    EXPECT_EQ(manager.get_text(""), "");
}

TEST(LanguageManager, LanguageTitleAndSubtitle) {
    const LanguageManager manager;
    EXPECT_EQ(manager.get_current_language(), "ko");
    EXPECT_EQ(manager.get_current_language(), "ko");
    EXPECT_EQ(manager.get_title(), "Larnivo");
    EXPECT_EQ(manager.get_subtitle(), "낱말의 반대말을 골라 보세요.");
    EXPECT_STREQ(GAME_TITLE, "Larnivo");
}

TEST(LanguageManager, GuideTextHasFifteenLines) {
    const std::string text = LanguageManager().get_license_text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each line's end, and the final newline adds no empty sixteenth line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 15u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool blank = i == 1 || i == 6 || i == 11;
        EXPECT_EQ(lines[i].empty(), blank) << "line " << i + 1;
    }
    EXPECT_EQ(lines[0], "Larnivo 안내");
    EXPECT_EQ(lines[7], "조작 방법");
    EXPECT_EQ(lines[14], "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.");
}
