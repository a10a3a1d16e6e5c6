// The proverb title's levels: the table's reading, the level plan, the
// building of one question, the choice of a level's questions game after
// game, and the Game on the engine.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scripted_play.h"
#include "shared/session_row.h"
#include "shared/utf8.h"
#include "support/portable.h"
#include "titles/proverb/constants.h"
#include "titles/proverb/game.h"
#include "titles/proverb/levels.h"

namespace proverb = larnivo::proverb;

namespace {

const std::string kHeader =
    "level\tcategory\tproverb\tanswer\tsame_category\tother_category\talso_right\tmeaning\n";

// Parses the table only for its failure. An accepted table gives an empty string, in which no
// expected fragment can be found, so a row that should have been rejected fails the caller's
// checks. An exception of another type passes through and fails the test.
std::string message_of(const std::string& table) {
    try {
        proverb::parse_proverbs(table);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Drops order and repeats, so comparing the set's size with the vector's shows whether a word came
// twice.
std::set<std::string> as_set(const std::vector<std::string>& words) { return {words.begin(), words.end()}; }

}  // namespace

TEST(ProverbLevels, TableReadsItsColumnsAndLines) {
    const std::string table = "# a comment\n" + kHeader +
                              "1\t음식\t그림의 ( ? )\t떡\t-\t신, 돌, 솜\t-\t가질 수 없는 것입니다.\n"
                              "\n"
                              "7\t동물\t우물 안 ( ? )\t개구리\t송아지, 병아리,강아지\t-\t한술, 두술\t좁은 곳만 압니다.\n";
    const std::vector<proverb::ProverbItem> items = proverb::parse_proverbs(table);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].line, 3);
    EXPECT_EQ(items[0].level, 1);
    EXPECT_EQ(items[0].answer, "떡");
    // A lone "-" in a list column means an empty list, not a list holding the word "-".
    EXPECT_TRUE(items[0].same_category.empty());
    EXPECT_EQ(items[0].other_category, (std::vector<std::string>{"신", "돌", "솜"}));
    EXPECT_EQ(items[1].line, 5);
    // The row has a space after the first comma and none after the second; both must give words
    // without surrounding spaces.
    EXPECT_EQ(items[1].same_category, (std::vector<std::string>{"송아지", "병아리", "강아지"}));
    EXPECT_EQ(items[1].also_right, (std::vector<std::string>{"한술", "두술"}));
    EXPECT_EQ(items[1].meaning, "좁은 곳만 압니다.");
}

TEST(ProverbLevels, ABrokenRowIsRejectedNamingItsLine) {
    // A data row and a fragment that the error for it must contain.
    struct Case {
        const char* row;
        const char* says;
    };
    // The first two rows show that the level decides which column must hold enough words: level 1
    // fails with two words in other_category, while level 7 fails although other_category has
    // three, because its same_category is "-". Levels 0 and 21 lie just outside the accepted
    // range, and the last row has seven fields instead of eight.
    const Case cases[] = {
        {"1\t음식\t그림의 ( ? )\t떡\t-\t신, 돌\t-\t뜻.\n", "three wrong answers"},
        {"7\t음식\t그림의 ( ? )\t떡\t-\t신, 돌, 솜\t-\t뜻.\n", "three wrong answers"},
        {"1\t음식\t그림의 떡\t떡\t-\t신, 돌, 솜\t-\t뜻.\n", "exactly once"},
        {"1\t음식\t( ? )의 ( ? )\t떡\t-\t신, 돌, 솜\t-\t뜻.\n", "exactly once"},
        {"0\t음식\t그림의 ( ? )\t떡\t-\t신, 돌, 솜\t-\t뜻.\n", "level"},
        {"21\t음식\t그림의 ( ? )\t떡\t-\t신, 돌, 솜\t-\t뜻.\n", "level"},
        {"일\t음식\t그림의 ( ? )\t떡\t-\t신, 돌, 솜\t-\t뜻.\n", "level"},
        {"1\t음식\t그림의 ( ? )\t-\t-\t신, 돌, 솜\t-\t뜻.\n", "answer"},
        {"1\t음식\t그림의 ( ? )\t떡\t-\t신, 돌, 솜\t뜻.\n", "fields"},
    };
    for (const Case& c : cases) {
        const std::string message = message_of("# comment\n" + kHeader + c.row);
        // Line and reason are checked apart, so a row rejected for the wrong reason fails here
        // too.
        EXPECT_NE(message.find("line 3"), std::string::npos) << c.row << " -> " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.row << " -> " << message;
    }
}

TEST(ProverbLevels, PlanTakesOtherKindsFirstThenTheAnswersOwnKind) {
    for (int level = 0; level < proverb::TOTAL_LEVELS; ++level) {
        // The plan counts levels from 0 and the table from 1: index 5 is the table's level 6, the
        // last to draw from other categories, and index 6 is level 7, the first to draw from the
        // answer's own.
        const proverb::DistractorPool expected =
            level < 6 ? proverb::DistractorPool::OtherCategory : proverb::DistractorPool::SameCategory;
        EXPECT_EQ(proverb::get_level_config(level).pool, expected) << "level " << level + 1;
    }
}

TEST(ProverbLevels, TheBoardShowsTheBlankAsOneMarkWithoutWhiteSpace) {
    // The table's blank has spaces inside its brackets and an ASCII question mark; the shown one
    // has no spaces and a full-width question mark. The rest of the sentence must stay as it was.
    EXPECT_EQ(proverb::shown_prompt("개구리 ( ? ) 적 생각 못 한다"), "개구리 (？) 적 생각 못 한다");
    // The play screen breaks a prompt into lines at Unicode white space
    // (wrap_text); the mark holds none, so it always stays on one line.
    const std::string mark(proverb::BLANK_SHOWN);
    // Steps by the decoded length, so each check sees a whole code point and not a single byte of
    // one. The loop ends only if the decoder reports a length above zero.
    for (std::size_t i = 0; i < mark.size();) {
        const larnivo::Utf8Step step = larnivo::decode_utf8(mark, i);
        EXPECT_TRUE(step.well_formed);
        EXPECT_FALSE(larnivo::is_unicode_white_space(step.code_point)) << "white space at byte " << i;
        i += step.length;
    }
    // The same rule over the real table: none of the table's form is left in a shown prompt, and
    // the board's mark is there.
    for (const proverb::ProverbItem& item : proverb::proverb_items()) {
        const std::string shown = proverb::shown_prompt(item.proverb);
        EXPECT_EQ(shown.find(proverb::BLANK_IN_TABLE), std::string::npos) << item.line;
        EXPECT_NE(shown.find(mark), std::string::npos) << item.line;
    }
}

// Every row of the table, built into questions under many seeds.
TEST(ProverbLevels, EveryQuestionHoldsTheAnswerOnceAmongWrongAnswersOfItsLevelsPool) {
    for (const proverb::ProverbItem& item : proverb::proverb_items()) {
        // Rows carry levels from 1, the plan takes them from 0, hence the minus one.
        const proverb::LevelConfig config = proverb::get_level_config(item.level - 1);
        const std::set<std::string> pool = as_set(proverb::distractors_from(item, config.pool));
        // Both sets gather results over all the seeds of one row, to be judged after the seed
        // loop.
        std::set<int> answer_positions;
        std::set<std::string> drawn;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            // A new generator for each seed makes a failure repeatable from the seed named in its
            // message.
            std::mt19937_64 rng(seed);
            const larnivo::Trial trial = proverb::build_trial(item, config, rng);
            const std::string where = "proverbs.tsv line " + std::to_string(item.line) + ", seed " + std::to_string(seed);
            ASSERT_EQ(trial.options.size(), static_cast<std::size_t>(proverb::OPTION_COUNT)) << where;
            EXPECT_EQ(std::count(trial.options.begin(), trial.options.end(), item.answer), 1) << where;
            // Stops the test here, since a negative index cast to an unsigned type on the next
            // line would read far outside the options.
            ASSERT_GE(trial.correct_index, 0) << where;
            EXPECT_EQ(trial.options[static_cast<std::size_t>(trial.correct_index)], item.answer) << where;
            EXPECT_EQ(trial.answer, item.answer) << where;
            EXPECT_EQ(trial.prompt, proverb::shown_prompt(item.proverb)) << where;
            EXPECT_EQ(as_set(trial.options).size(), trial.options.size()) << where << ": options repeat";
            for (const std::string& option : trial.options) {
                EXPECT_NE(option, trial.prompt) << where;
                if (option == item.answer) continue;
                EXPECT_EQ(pool.count(option), 1u) << where << ": " << option << " is not in its level's pool";
                drawn.insert(option);
            }
            answer_positions.insert(trial.correct_index);
        }
        // Every place for the answer and every wrong answer of the pool come up.
        EXPECT_EQ(answer_positions.size(), static_cast<std::size_t>(proverb::OPTION_COUNT))
            << "proverbs.tsv line " << item.line;
        // The loop has already checked that what was drawn belongs to the pool; equality adds the
        // other half, that no word of the pool is left out over the 60 seeds.
        EXPECT_EQ(drawn, pool) << "proverbs.tsv line " << item.line;
    }
}

TEST(ProverbLevels, ChoosingItemsPrefersThoseTheGameBeforeDidNotAsk) {
    struct Case {
        std::size_t pool;
        std::vector<std::size_t> asked_before;
        std::size_t fresh_expected;  // how many of the chosen were not asked before
        std::size_t chosen_expected;
    };
    // With a pool of 9 and 8, 6, 4, 2, 0 and 1 asked before, only 3, 5 and 7 are fresh, so three
    // of the six chosen must repeat. A pool of 4 cannot fill six places and gives all four, two of
    // them fresh. An empty pool gives an empty choice.
    const Case cases[] = {
        {7, {}, 6, 6},
        {7, {0, 1, 2, 3, 4, 5}, 1, 6},
        {9, {8, 6, 4, 2, 0, 1}, 3, 6},
        {12, {0, 1, 2, 3, 4, 5}, 6, 6},
        {4, {0, 1}, 2, 4},
        {0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            std::mt19937_64 rng(seed);
            const std::vector<std::size_t> chosen = proverb::choose_items(c.pool, 6, c.asked_before, rng);
            ASSERT_EQ(chosen.size(), c.chosen_expected) << "pool " << c.pool;
            EXPECT_EQ(std::set<std::size_t>(chosen.begin(), chosen.end()).size(), chosen.size());
            std::size_t fresh = 0;
            for (std::size_t position : chosen) {
                EXPECT_LT(position, c.pool);
                // The comparison adds 1 for a position that was not asked before and 0 for one
                // that was.
                fresh += std::find(c.asked_before.begin(), c.asked_before.end(), position) == c.asked_before.end();
            }
            EXPECT_EQ(fresh, c.fresh_expected) << "pool " << c.pool << ", seed " << seed;
        }
    }
}

TEST(ProverbLevels, EachLevelAsksSixOfItsOwnAndTheNextGameAsksTheOthersFirst) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        std::mt19937_64 rng(seed);
        // The memory lives outside the managers and is handed to both, which is how the second one
        // knows what the first one asked.
        proverb::AskedItems memory;
        proverb::LevelManager first(rng, memory);
        // Rows are told apart by address, so the comparison between the games needs both managers
        // to point at the same table rows.
        std::map<int, std::set<const proverb::ProverbItem*>> asked_first;
        for (int level = 0; level < proverb::TOTAL_LEVELS; ++level) {
            first.start_level(level);
            ASSERT_EQ(first.trials().size(), static_cast<std::size_t>(proverb::TRIALS_PER_LEVEL));
            std::set<const proverb::ProverbItem*> rows(first.asked().begin(), first.asked().end());
            EXPECT_EQ(rows.size(), first.asked().size()) << "a proverb asked twice in level " << level + 1;
            // The asked rows and the questions run in parallel: entry i of one belongs to entry i
            // of the other.
            for (std::size_t i = 0; i < first.asked().size(); ++i) {
                EXPECT_EQ(first.asked()[i]->level, level + 1);
                EXPECT_EQ(first.trials()[i].answer, first.asked()[i]->answer);
            }
            asked_first[level] = rows;
        }
        // The next game, even from another manager of the same program.
        proverb::LevelManager second(rng, memory);
        for (int level = 0; level < proverb::TOTAL_LEVELS; ++level) {
            second.start_level(level);
            const std::size_t pool = proverb::level_items(proverb::proverb_items(), level).size();
            const std::size_t not_asked_before = pool - asked_first[level].size();
            std::size_t fresh = 0;
            for (const proverb::ProverbItem* row : second.asked()) fresh += asked_first[level].count(row) == 0;
            // Fresh rows must be used up before any repeats. If a level had 9 rows and 6 were
            // asked, 3 remain and the second game must ask all 3; with 12 rows, 6 remain and all
            // six questions must be fresh.
            EXPECT_EQ(fresh, std::min(not_asked_before, second.asked().size()))
                << "level " << level + 1 << ", seed " << seed;
        }
    }
}

TEST(ProverbLevels, ManagerKeepsPlaceAndScoreInTheEnginesOrder) {
    std::mt19937_64 rng(7);
    proverb::AskedItems memory;
    proverb::LevelManager levels(rng, memory);
    // Before a level is started there is no question, and callers get a null pointer.
    EXPECT_EQ(levels.get_current_trial(), nullptr);
    levels.start_level(0);
    int right = 0;
    for (int question = 0; question < proverb::TRIALS_PER_LEVEL; ++question) {
        const larnivo::Trial* trial = levels.get_current_trial();
        ASSERT_NE(trial, nullptr);
        EXPECT_EQ(levels.get_level_info().question, question + 1);
        const bool answer_right = question % 2 == 0;
        // A wrong choice is the option after the right one; the remainder wraps from the last
        // option back to 0, so the index stays in range.
        const int chosen = answer_right ? trial->correct_index : (trial->correct_index + 1) % proverb::OPTION_COUNT;
        EXPECT_EQ(levels.check_answer(chosen), answer_right);
        right += answer_right;
        // Moving on succeeds until the last question, where it returns false to tell that the
        // level is over.
        EXPECT_EQ(levels.next_trial(), question + 1 < proverb::TRIALS_PER_LEVEL);
    }
    // Read after the last question has been left: the score stays available until a level is
    // started again. The level here counts from 1, while current_level() below counts from 0.
    const larnivo::LevelInfo info = levels.get_level_info();
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.score, right);
    EXPECT_EQ(info.total_questions, proverb::TRIALS_PER_LEVEL);
    EXPECT_FALSE(levels.is_last_level());
    levels.next_level();
    EXPECT_EQ(levels.current_level(), 1);
    // Starting a level is what sets the score back to 0 and the question to 1.
    levels.start_level(levels.current_level());
    EXPECT_EQ(levels.get_level_info().score, 0);
    EXPECT_EQ(levels.get_level_info().question, 1);
    levels.start_level(proverb::TOTAL_LEVELS - 1);
    EXPECT_TRUE(levels.is_last_level());
}

// The whole title on the engine: a game played from the menu to its end
// writes its row into the title's own session file.
TEST(ProverbLevels, AGamePlayedToTheEndWritesTheTitlesSessionFile) {
    const std::filesystem::path dir = testing_support::make_temp_dir("proverb");
    {
        larnivo::EngineOptions options;
        options.open_window = false;
        options.log_dir = dir.string();
        // The fallback folder is also inside the temporary one, so neither path leads to a
        // player's real session files.
        options.fallback_log_dir = (dir / "fallback").string();
        options.ms_clock = larnivo::scripted_play::patient_clock();
        proverb::Game game(proverb::title_constants_for(1440, 900), options);
        // Empties SDL's event queue, which the whole process shares, so events left by earlier
        // tests cannot act as input to this game.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        EXPECT_EQ(proverb::Game::title_settings().session_name, "mirdal_61_proverb");
        larnivo::scripted_play::play_game(game, 5);
        EXPECT_EQ(game.fields().state, "game_complete");
    }
    // The game went out of scope with the block above, so its destructor has run before the file
    // is looked for and the folder removed.
    const std::filesystem::path file = dir / larnivo::session_file_name("mirdal_61_proverb");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    std::error_code ec;
    // With an error code passed in, a folder that cannot be removed does not throw and so does not
    // fail the test.
    std::filesystem::remove_all(dir, ec);
}
