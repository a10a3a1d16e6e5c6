// The browser page's own texts (titles/antonym/page_texts.h): keys of their own kind,
// never a key of the game's table, and never an empty text.
#include "titles/antonym/page_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace larnivo;

TEST(PageTexts, KeysAreUniquePageKeysBesideTheGamesTable) {
    std::set<std::string> game;
    for (const TextEntry& entry : TRANSLATIONS) game.insert(entry.key);
    std::set<std::string> seen;
    for (const TextEntry& entry : PAGE_TEXTS) {
        const std::string key = entry.key;
        EXPECT_EQ(key.rfind("page_", 0), 0u) << key;
        EXPECT_TRUE(seen.insert(key).second) << key << " twice";
        EXPECT_EQ(game.count(key), 0u) << key << " is the game's";
        ASSERT_NE(entry.text, nullptr) << key;
        EXPECT_FALSE(std::string(entry.text).empty()) << key;
    }
}

TEST(PageTexts, TheMenuShowsTheGamesTitleAndSubtitle) {
    auto text = [](const std::string& key) {
        for (const TextEntry& entry : PAGE_TEXTS)
            if (key == entry.key) return std::string(entry.text);
        return std::string();
    };
    EXPECT_EQ(text("page_menu_title"), GAME_TITLE);
    EXPECT_EQ(text("page_menu_subtitle"), GAME_SUBTITLE);
}
