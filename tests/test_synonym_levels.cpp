// The synonym title's level plan, question building, level manager, texts
// and game settings.
#include "titles/synonym/levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/play_screen.h"
#include "engine/scripted_play.h"
#include "engine/ui.h"
#include "support/portable.h"
#include "support/temp_dir.h"
#include "titles/synonym/game.h"
#include "titles/synonym/language.h"
#include "titles/synonym/page_texts.h"
#include "titles/antonym/language.h"
#include "titles/antonym/page_texts.h"

using namespace larnivo::synonym;
using larnivo::LevelInfo;
using larnivo::Trial;

namespace {

// Follows the level plan: indexes 0 to 5, written as levels 1 to 6 in the table, take other_field,
// and those from 6 up take same_field.
const std::vector<std::string>& named_column(const Item& item) {
    return get_level_config(item.level).same_field ? item.same_field : item.other_field;
}

// Items are told apart by address and not by their words, so two of these sets can be compared
// only when both point into the same table.
std::set<const Item*> as_set(const std::vector<const Item*>& asked) { return {asked.begin(), asked.end()}; }

// A small table: `count` items in level 1 (index 0), three wrong answers each.
std::vector<Item> small_table(int count) {
    std::string text = "단계\t분야\t낱말\t답\t같은_분야_오답\t다른_분야_오답\n";
    for (int i = 0; i < count; ++i) {
        // The number goes into each word to keep the rows distinct: row 0 has 낱말0, 답0 and the
        // wrong answers 오답0가, 오답0나 and 오답0다. They stand in the last column because level 1 draws
        // from unrelated fields.
        const std::string n = std::to_string(i);
        text += "1\t시험\t낱말" + n + "\t답" + n + "\t-\t오답" + n + "가,오답" + n + "나,오답" + n + "다\n";
    }
    return parse_items(text);
}

}  // namespace

// ------------------------------------------------------------- level plan

TEST(SynonymLevelPlan, UnrelatedFieldsFirstThenTheSameField) {
    for (int level = 0; level < TOTAL_LEVELS; ++level)
        EXPECT_EQ(get_level_config(level).same_field, level >= 6) << "level index " << level;
}

TEST(SynonymLevelPlan, EachLevelDrawsOnlyItsOwnItems) {
    for (int level = 0; level < TOTAL_LEVELS; ++level)
        for (const Item* item : level_pool(items(), level)) EXPECT_EQ(item->level, level) << item->line;
}

// ------------------------------------------------------------- the prompt

TEST(SynonymPrompt, TheParticleFollowsTheLastSyllable) {
    // The particle is 과 after a closing consonant and 와 after a vowel. 길 is worth its own case,
    // since ㄹ counts as a vowel for some other particles but not for this one. In Unicode order 해
    // is 10612 places after 가, a multiple of 28, which means no closing consonant.
    const struct {
        const char* word;
        const char* prompt;
    } cases[] = {
        {"걱정", "'걱정'과 뜻이 비슷한 말은 무엇일까요?"},  // closing ㅇ
        {"길", "'길'과 뜻이 비슷한 말은 무엇일까요?"},      // closing ㄹ
        {"옆", "'옆'과 뜻이 비슷한 말은 무엇일까요?"},      // closing ㅍ
        {"빨리", "'빨리'와 뜻이 비슷한 말은 무엇일까요?"},  // vowel
        {"해", "'해'와 뜻이 비슷한 말은 무엇일까요?"},      // vowel
        {"조용하다", "'조용하다'와 뜻이 비슷한 말은 무엇일까요?"},
    };
    for (const auto& c : cases) EXPECT_EQ(make_prompt(c.word), c.prompt) << c.word;
}

// ------------------------------------------------------------- one question

// Every item of the table at its own level, under many seeds.
TEST(SynonymTrial, EveryItemMakesAFairQuestion) {
    for (const Item& item : items()) {
        const LevelConfig config = get_level_config(item.level);
        const std::vector<std::string>& named = named_column(item);
        std::set<std::string> offered;
        for (unsigned seed = 0; seed < 40; ++seed) {
            // Seed and line number together give a different random sequence per item and round,
            // yet the same one on each run, so a failure can be repeated from the line and seed in
            // the message.
            std::mt19937_64 rng(seed * 7919u + static_cast<unsigned>(item.line));
            const Trial trial = build_trial(item, config, rng);
            const std::string at = "items.tsv line " + std::to_string(item.line) + ", seed " + std::to_string(seed);
            // A fatal check, as the ones on correct_index below are: the index is used on this
            // vector a few lines later, and a wrong size or a negative index would read outside
            // it.
            ASSERT_EQ(trial.options.size(), static_cast<std::size_t>(OPTION_COUNT)) << at;
            EXPECT_EQ(trial.prompt, make_prompt(item.prompt)) << at;
            EXPECT_EQ(trial.answer, item.answer) << at;
            EXPECT_EQ(std::count(trial.options.begin(), trial.options.end(), item.answer), 1) << at;
            ASSERT_GE(trial.correct_index, 0) << at;
            ASSERT_LT(trial.correct_index, OPTION_COUNT) << at;
            EXPECT_EQ(trial.options[static_cast<std::size_t>(trial.correct_index)], item.answer) << at;
            // A set drops repeats, so equal sizes mean that no option is shown twice.
            EXPECT_EQ(std::set<std::string>(trial.options.begin(), trial.options.end()).size(), trial.options.size())
                << at;
            for (const std::string& option : trial.options) {
                EXPECT_NE(option, item.prompt) << at;
                if (option == item.answer) continue;
                // The named column has at least three words for each item, as the table tests
                // demand, so nothing may be borrowed from the other column here. Borrowing would
                // make a level easier or harder than planned.
                EXPECT_NE(std::find(named.begin(), named.end(), option), named.end())
                    << at << ": " << option << " is not from the column the level plan names";
                offered.insert(option);
            }
        }
        // Every wrong answer of the column turns up in some question, so
        // a fourth one in the table is not dead weight.
        EXPECT_EQ(offered, std::set<std::string>(named.begin(), named.end())) << "items.tsv line " << item.line;
    }
}

TEST(SynonymTrial, TheAnswerLandsOnEveryPosition) {
    const Item& item = items().front();
    std::set<int> positions;
    // One generator runs on through all 200 questions. Seeding it anew inside the loop would build
    // the same question each time and leave a single position in the set.
    std::mt19937_64 rng(5);
    for (int i = 0; i < 200; ++i) positions.insert(build_trial(item, get_level_config(item.level), rng).correct_index);
    EXPECT_EQ(positions, (std::set<int>{0, 1, 2, 3}));
}

TEST(SynonymTrial, AShortColumnIsMadeUpFromTheOtherOne) {
    // The first row leaves one usable word in its named column: 꼭대기 is the prompt and 중턱 comes
    // twice. With 의자 from the other column and the answer, that makes three options, not four. The
    // second row names a column with only 구름 in it, and 시장 and 은행 bring it to four.
    const std::vector<Item> table = parse_items(
        "단계\t분야\t낱말\t답\t같은_분야_오답\t다른_분야_오답\n"
        "7\t산\t꼭대기\t정상\t중턱,꼭대기,중턱\t의자\n"
        "1\t마을\t가게\t상점\t시장,은행\t구름\n");
    for (unsigned seed = 0; seed < 30; ++seed) {
        std::mt19937_64 rng(seed);
        const Trial same = build_trial(table[0], get_level_config(6), rng);
        EXPECT_EQ(std::set<std::string>(same.options.begin(), same.options.end()),
                  (std::set<std::string>{"정상", "중턱", "의자"}))
            << "the word itself and a repeated wrong answer are left out";
        const Trial other = build_trial(table[1], get_level_config(0), rng);
        ASSERT_EQ(other.options.size(), 4u);
        // The named column is used before the other one is touched, so its only word must be among
        // the options under each seed.
        EXPECT_NE(std::find(other.options.begin(), other.options.end(), "구름"), other.options.end());
        EXPECT_EQ(other.options[static_cast<std::size_t>(other.correct_index)], "상점");
    }
}

TEST(SynonymTrial, TheSameSeedMakesTheSameQuestion) {
    const Item& item = items().back();
    // Two generators with equal seeds are needed, because building a question moves its generator
    // on; a second question from the same one could differ.
    std::mt19937_64 a(42);
    std::mt19937_64 b(42);
    const Trial first = build_trial(item, get_level_config(item.level), a);
    const Trial second = build_trial(item, get_level_config(item.level), b);
    EXPECT_EQ(first.options, second.options);
    EXPECT_EQ(first.correct_index, second.correct_index);
}

// ------------------------------------------------------------- level manager

TEST(SynonymLevelManager, NothingBeforeTheFirstLevel) {
    std::mt19937_64 rng(1);
    LevelManager levels(rng);
    // Before start_level there is no question, which shows as a null pointer, and an answer given
    // then counts as wrong and does not fail in some other way.
    EXPECT_EQ(levels.get_current_trial(), nullptr);
    EXPECT_FALSE(levels.check_answer(0));
}

TEST(SynonymLevelManager, ALevelAsksSixDifferentItemsOfItsOwnPool) {
    for (unsigned seed = 0; seed < 10; ++seed) {
        std::mt19937_64 rng(seed);
        LevelManager levels(rng);
        for (int level = 0; level < TOTAL_LEVELS; ++level) {
            // The same manager goes through all levels, so the sizes checked next also show that
            // start_level replaces the questions of the level before and does not add to them.
            levels.start_level(level);
            ASSERT_EQ(levels.trials().size(), static_cast<std::size_t>(TRIALS_PER_LEVEL));
            EXPECT_EQ(as_set(levels.asked()).size(), static_cast<std::size_t>(TRIALS_PER_LEVEL));
            // asked() and trials() run in parallel: entry i of one is the item that entry i of the
            // other was built from.
            for (std::size_t i = 0; i < levels.asked().size(); ++i) {
                EXPECT_EQ(levels.asked()[i]->level, level);
                EXPECT_EQ(levels.trials()[i].prompt, make_prompt(levels.asked()[i]->prompt));
            }
        }
    }
}

// Within one running program the next game asks, level by level, none of the
// items the game before asked.
TEST(SynonymLevelManager, TheNextGameAsksOtherItemsInEveryLevel) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        std::mt19937_64 rng(seed);
        LevelManager levels(rng);
        // One set per level, empty at first, so the first game has nothing to clash with. Each
        // later game is compared with the one just before it only; an item may come back after
        // sitting out one game.
        std::vector<std::set<const Item*>> before(TOTAL_LEVELS);
        for (int game = 0; game < 4; ++game)
            for (int level = 0; level < TOTAL_LEVELS; ++level) {
                levels.start_level(level);
                const std::set<const Item*> now = as_set(levels.asked());
                for (const Item* item : now)
                    EXPECT_EQ(before[static_cast<std::size_t>(level)].count(item), 0u)
                        << "seed " << seed << ", game " << game << ", level " << level + 1 << ": "
                        << item->prompt << " again";
                before[static_cast<std::size_t>(level)] = now;
            }
    }
}

// Two games made one after the other (each with its own Game and manager)
// share the program's history.
TEST(SynonymLevelManager, GamesOfOneProgramShareTheHistory) {
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        // Neither manager is given a generator or a history, so what keeps the second from
        // repeating the first must live outside both of them.
        LevelManager first;
        first.start_level(level);
        LevelManager second;
        second.start_level(level);
        for (const Item* item : second.asked())
            EXPECT_EQ(as_set(first.asked()).count(item), 0u) << "level " << level + 1 << ": " << item->prompt;
    }
}

// A pool smaller than two games: the items not asked last time come first,
// the rest are drawn from those asked.
TEST(SynonymLevelManager, ASmallPoolAsksTheUnaskedFirst) {
    const std::vector<Item> table = small_table(8);
    for (unsigned seed = 0; seed < 20; ++seed) {
        std::mt19937_64 rng(seed);
        // A history made for this seed alone: what other tests or the previous seed have asked
        // cannot change the count, and these made-up items stay out of the program's own history.
        AskedHistory history;
        LevelManager levels(table, rng, history);
        levels.start_level(0);
        const std::set<const Item*> first = as_set(levels.asked());
        levels.start_level(0);
        const std::set<const Item*> second = as_set(levels.asked());
        ASSERT_EQ(second.size(), 6u);
        int fresh = 0;
        for (const Item* item : second) fresh += first.count(item) == 0 ? 1 : 0;
        // Six of the eight items are asked first, which leaves two. The second round must take
        // both and fill its other four places from the six already asked, so exactly two are
        // fresh.
        EXPECT_EQ(fresh, 2) << "seed " << seed;
    }
}

// The engine's call order through a whole game: start_level(0), for each
// question get_current_trial, check_answer, next_trial; then get_level_info,
// is_last_level, next_level and start_level(current_level()).
TEST(SynonymLevelManager, AWholeGameInTheEnginesCallOrder) {
    std::mt19937_64 rng(3);
    LevelManager levels(rng);
    // The calls go through the base type, so the run shows that this order of calls works through
    // the interface alone.
    larnivo::LevelSource& source = levels;
    source.start_level(0);
    int levels_played = 0;
    for (;;) {
        ++levels_played;
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            // Fetched again for each question, and not used after next_trial, which moves on to
            // another question.
            const Trial* trial = source.get_current_trial();
            ASSERT_NE(trial, nullptr);
            const LevelInfo during = source.get_level_info();
            EXPECT_EQ(during.question, question + 1);
            // Right on even questions, wrong on odd ones.
            const int wrong = (trial->correct_index + 1) % OPTION_COUNT;
            // The wrong choice is the option after the right one, wrapping from the last to the
            // first. Questions 0, 2 and 4 are answered right, which gives the score of half the
            // questions checked below.
            EXPECT_EQ(source.check_answer(question % 2 == 0 ? trial->correct_index : wrong), question % 2 == 0);
            // The return value says whether another question follows: true after the first five of
            // six, false after the last, when the level is over.
            EXPECT_EQ(source.next_trial(), question + 1 < TRIALS_PER_LEVEL);
        }
        const LevelInfo info = source.get_level_info();
        // LevelInfo counts levels and questions from 1, while current_level() counts from 0. After
        // the first level, info.level is 1, and once next_level has been called current_level() is
        // 1 too, now meaning the second level.
        EXPECT_EQ(info.level, levels_played);
        EXPECT_EQ(info.total_questions, TRIALS_PER_LEVEL);
        EXPECT_EQ(info.score, TRIALS_PER_LEVEL / 2);
        if (source.is_last_level()) break;
        source.next_level();
        EXPECT_EQ(source.current_level(), levels_played);
        // next_level only moves the index; the new questions and the score of zero are checked
        // after start_level.
        source.start_level(source.current_level());
        EXPECT_EQ(source.get_level_info().score, 0);
    }
    EXPECT_EQ(levels_played, TOTAL_LEVELS);
}

// ------------------------------------------------------------- texts and settings

TEST(SynonymTexts, TheSameKeysAsTheAntonymTitle) {
    std::set<std::string> antonym;
    for (const auto& entry : larnivo::TRANSLATIONS) antonym.insert(entry.key);
    std::set<std::string> synonym;
    for (const auto& entry : TRANSLATIONS) synonym.insert(entry.key);
    EXPECT_EQ(synonym, antonym);

    std::set<std::string> page;
    for (const auto& entry : larnivo::PAGE_TEXTS) page.insert(entry.key);
    // Checked in one direction only: this title may have fewer page texts than the antonym title,
    // but no key that the antonym title lacks.
    for (const auto& entry : PAGE_TEXTS) EXPECT_EQ(page.count(entry.key), 1u) << entry.key;
}

TEST(SynonymTexts, TheScreensReachTheTitlesOwnTexts) {
    const LanguageManager texts;
    EXPECT_EQ(texts.get_title(), "비슷한말 찾기");
    EXPECT_EQ(texts.get_text("controls"), "낱말과 뜻이 비슷한 말을 골라 보세요.");
    EXPECT_EQ(texts.get_text("wrong"), "뜻이 가장 가까운 낱말을 찾아 보세요.");
    // An unknown key comes back as itself, so a missing text shows up on the screen by its name.
    EXPECT_EQ(texts.get_text("no_such_key"), "no_such_key");
    const std::string guide = texts.get_license_text();
    // Fifteen line feeds with the last one at the very end mean fifteen complete lines.
    EXPECT_EQ(std::count(guide.begin(), guide.end(), '\n'), 15);
    EXPECT_EQ(guide.back(), '\n');
}

TEST(SynonymGame, ItsOwnSessionKey) {
    EXPECT_EQ(Game::title_settings().session_name, "mirdal_60_synonym");
    EXPECT_EQ(Game::title_settings().option_columns, 2);
}

// The title's game plays a whole game, questions from the table, and records
// it in the title's own session file.
TEST(SynonymGame, AWholeGameIsRecordedInTheTitlesOwnFile) {
    const std::filesystem::path dir = testing_support::make_temp_dir("synonym-game");
    {
        // The inner block destroys the game before its file is read and its folder removed.
        larnivo::EngineOptions options;
        options.open_window = false;
        options.log_dir = dir.string();
        options.ms_clock = larnivo::scripted_play::patient_clock();
        Game game(title_constants_for(1440, 900), options);
        larnivo::scripted_play::play_game(game, 5);
    }
    const std::filesystem::path file = dir / "mirdal_60_synonym_sessions.csv";
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string text = read_whole_file(file);
    EXPECT_EQ(count_line_feeds(text), 2u) << text;  // the header and the game's row
    const std::size_t answers = static_cast<std::size_t>(TOTAL_LEVELS * TRIALS_PER_LEVEL);
    // correct_actions and wrong_actions, side by side in the row.
    EXPECT_NE(text.find("," + std::to_string(answers - 5) + ",5,"), std::string::npos) << text;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// On the smallest window every word's question is drawn at the full medium
// size, and every word an answer button shows fits within it, so no question
// is read in smaller letters than another.
TEST(SynonymGame, EveryQuestionAndAnswerFitsTheSmallestWindow) {
    const std::filesystem::path dir = testing_support::make_temp_dir("synonym-fit");
    larnivo::EngineOptions options;
    options.open_window = false;
    options.log_dir = dir.string();
    const larnivo::TitleConstants constants = title_constants_for(1100, 740);
    Game game(constants, options);
    const larnivo::PlayLayout layout = larnivo::layout_play(OPTION_COUNT, constants, Game::title_settings());
    larnivo::PlayScreen& play = game.ui_renderer().play_screen();
    const larnivo::Font& font = *game.ui_renderer().font_medium;
    int narrowest = layout.options.front().width;
    // The options need not be equally wide, and the answer can land on any of them, so the words
    // are measured against the narrowest button.
    for (const larnivo::Rect& button : layout.options) narrowest = std::min(narrowest, button.width);
    for (const Item& item : items()) {
        EXPECT_EQ(play.fitted_size(layout.prompt, make_prompt(item.prompt)), constants.font_size_medium)
            << "items.tsv line " << item.line;
        // Copies one column and adds the other and the answer, since a question may borrow from
        // the column its level does not name. The prompt is left out, as it is drawn in the
        // question and not on a button.
        std::vector<std::string> words = item.same_field;
        words.insert(words.end(), item.other_field.begin(), item.other_field.end());
        words.push_back(item.answer);
        for (const std::string& word : words)
            EXPECT_LE(font.measure(word), narrowest - 40) << "items.tsv line " << item.line << ": " << word;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

#include "engine/title_list.h"
namespace larnivo::synonym {
// Declared by hand, so the namespace and signature must agree with the definition or the program
// will not link.
larnivo::TitleDescriptor title_descriptor();
}

TEST(SynonymGame, TheTitleDescribesItselfForTheList) {
    const larnivo::TitleDescriptor d = title_descriptor();
    EXPECT_EQ(d.id, "synonym");
    EXPECT_EQ(d.name, "비슷한말 찾기");
    EXPECT_EQ(d.line, "낱말과 뜻이 비슷한 말을 고릅니다.");
    EXPECT_EQ(d.page_bundle, "mirdal_60");
    EXPECT_EQ(d.texts.size(), TRANSLATIONS.size());
    EXPECT_EQ(d.page_texts.size(), PAGE_TEXTS.size());
    // The factory is tested before it is called, because an empty one could not be. It hands over
    // settings, levels and texts together.
    ASSERT_TRUE(d.make_parts);
    const larnivo::TitleParts parts = d.make_parts();
    EXPECT_EQ(parts.settings.session_name, "mirdal_60_synonym");
    ASSERT_NE(parts.levels, nullptr);
    // Starts in the middle of the plan: a level does not depend on the ones before it having been
    // played.
    parts.levels->start_level(12);
    ASSERT_NE(parts.levels->get_current_trial(), nullptr);
    EXPECT_EQ(parts.texts->get_title(), "비슷한말 찾기");
}
