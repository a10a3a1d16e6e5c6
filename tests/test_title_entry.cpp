// What the list of titles hands the engine's program entries: the titles,
// from which the game is made with the entry's options, and the banner,
// bundle and frame rate.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/title_entry.h"
#include "support/test_support.h"

using namespace larnivo;
using namespace testing_support;

TEST(TitleEntry, FactoryMakesTheTitlesGameWithTheEntrysOptions) {
    const TitleProgram program = title_program();
    EXPECT_EQ(program.page_bundle, BUNDLE_ID);
    EXPECT_EQ(program.fps, FPS);
    EXPECT_TRUE(program.print_banner);
    ASSERT_FALSE(program.titles.titles.empty());
    EXPECT_EQ(program.titles.titles.front().id, "antonym");

    const std::filesystem::path dir = make_temp_dir("entry");
    for (const std::string sub : {"a", "b"}) {
        EngineOptions options;
        options.open_window = false;
        options.log_dir = (dir / sub).string();
        const std::unique_ptr<ChoiceGame> game = make_game_of_titles(program.titles, options);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->window(), nullptr) << "no window was asked for";
        EXPECT_EQ(game->settings().session_name, Game::title_settings().session_name);
        EXPECT_EQ(game->session_log().log_dir(), options.log_dir);
        EXPECT_EQ(game->fields().state, "menu");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
