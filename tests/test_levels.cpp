// Word bank, level plan, question building and the level manager.
#include "titles/antonym/levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace larnivo;

namespace {

// Checks the word bank's rows, the plan that gives each level its settings, the building of one
// question, and the manager that deals six questions per level and keeps score. The helpers
// rebuild prompts independently and map them back to their entries, which works only because no
// word and no opposite occurs twice, a rule the first test asserts. Random tests mostly seed their
// own generator, so a failure can be repeated with the same standard library. This helper asks for
// the pool with abstract entries included, which is the whole bank of 50 rows.
std::vector<const WordEntry*> all_entries() { return level_pool(LevelConfig{true, false, false}); }

std::string prompt_for(const std::string& shown) { return "'" + shown + "' 의 반대말은 무엇일까요?"; }

// Decodes UTF-8 and reports whether every character is a Hangul syllable.
bool is_hangul_only(const std::string& text) {
    // Without this an empty text would skip the loop and pass, so a blank field in the bank would
    // go unnoticed.
    if (text.empty()) return false;
    // Every Hangul syllable takes three bytes in UTF-8, so a fixed step of three is enough; other
    // lengths fail one of the checks below.
    for (std::size_t i = 0; i < text.size(); i += 3) {
        if (i + 3 > text.size()) return false;
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        // A three-byte character has the form 1110xxxx 10xxxxxx 10xxxxxx. ASCII letters and spaces
        // already fail on the first byte.
        if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
        // Joins the 4 + 6 + 6 payload bits. For "가", bytes EA B0 80, this gives 0xA000 | 0x0C00 |
        // 0x00 = 0xAC00, the first code the range below accepts.
        const unsigned code = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        // The range holds complete syllables only, so a lone consonant such as "ㄱ" (U+3131) is
        // rejected although it is also three bytes long.
        if (code < 0xAC00 || code > 0xD7A3) return false;
    }
    return true;
}

// Copies the words into a sorted set without repeats. The set algorithms further down need the
// sorting, and the size checks need the dropped repeats.
template <std::size_t N>
std::set<std::string> as_set(const std::array<const char*, N>& words) {
    return std::set<std::string>(words.begin(), words.end());
}

// The entry whose word (normal) or opposite (reverse) a prompt shows.
const WordEntry* entry_of_prompt(const std::string& prompt, bool reverse) {
    // Takes the first entry whose rebuilt prompt matches exactly. A null result means the prompt
    // fits no entry in the given direction, so callers must check before using it.
    for (const WordEntry* entry : all_entries())
        if (prompt == prompt_for(reverse ? entry->opposite : entry->word)) return entry;
    return nullptr;
}

// Tells the two tables apart by address, not by text. This works because level_pool hands out
// pointers into the tables themselves.
bool is_concrete(const WordEntry* entry) {
    return entry >= CONCRETE.data() && entry < CONCRETE.data() + CONCRETE.size();
}

// One configuration from each band of the level plan.
const std::array<int, 4> kBandLevels{0, 6, 12, 17};

}  // namespace

// ---------------------------------------------------------------- word bank

TEST(WordBank, EveryEntryKeepsTheInvariants) {
    // A changed table size stops the test here. The pool sizes and chi-square limits in later
    // tests are built on the same 30 and 20.
    ASSERT_EQ(CONCRETE.size(), 30u);
    ASSERT_EQ(ABSTRACT.size(), 20u);
    std::set<std::string> words;
    std::set<std::string> opposites;
    for (const WordEntry* entry : all_entries()) {
        SCOPED_TRACE(entry->word);
        std::vector<std::string> texts{entry->word, entry->opposite};
        texts.insert(texts.end(), entry->near.begin(), entry->near.end());
        texts.insert(texts.end(), entry->far.begin(), entry->far.end());
        for (const std::string& text : texts) EXPECT_TRUE(is_hangul_only(text)) << text;

        // Both lists go into one set, so 4 + 3 = 7 is reached only if no word repeats within a
        // list or across the two.
        std::set<std::string> distractors = as_set(entry->near);
        distractors.insert(entry->far.begin(), entry->far.end());
        EXPECT_EQ(distractors.size(), 7u) << "distractors repeat";
        // A distractor equal to the word or its opposite could put the shown word among the
        // options or give a question two right answers.
        EXPECT_EQ(distractors.count(entry->word), 0u);
        EXPECT_EQ(distractors.count(entry->opposite), 0u);
        EXPECT_NE(std::string(entry->word), std::string(entry->opposite));
        // insert reports false in second when the word was already there, so the failure names the
        // later of the two entries.
        EXPECT_TRUE(words.insert(entry->word).second) << "word in two entries";
        opposites.insert(entry->opposite);
    }
    // The tests map a prompt back to its entry, which needs unique opposites.
    EXPECT_EQ(opposites.size(), 50u);
}

TEST(WordBank, SpotChecksOfStoredRows) {
    // One expected row beside a reference to the stored one; the arrays have the bank's own
    // lengths, four near and three far words.
    struct Row {
        const WordEntry& entry;
        const char* word;
        const char* opposite;
        std::array<const char*, 4> near;
        std::array<const char*, 3> far;
    };
    // The first and last row of each table are included, so a row that was lost, added or shifted
    // shows up here even if its own words are valid.
    const Row rows[] = {
        {CONCRETE[0], "크다", "작다", {"넓다", "높다", "길다", "굵다"}, {"뜨겁다", "빠르다", "밝다"}},
        {CONCRETE[13], "앞", "뒤", {"옆", "위", "가운데", "곁"}, {"아침", "여름", "낮"}},
        {CONCRETE[29], "시작", "끝", {"가운데", "차례", "준비", "도중"}, {"여름", "아침", "위"}},
        {ABSTRACT[0], "기쁨", "슬픔", {"즐거움", "웃음", "반가움", "설렘"}, {"이익", "성공", "안전"}},
        {ABSTRACT[17], "편하다", "불편하다", {"넉넉하다", "포근하다", "한가하다", "느긋하다"}, {"밝다", "빠르다", "멀다"}},
        {ABSTRACT[19], "부유하다", "가난하다", {"넉넉하다", "푸짐하다", "많다", "여유롭다"}, {"밝다", "빠르다", "멀다"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        // STREQ compares the characters; a plain EXPECT_EQ on these char pointers would compare
        // addresses.
        EXPECT_STREQ(row.entry.word, row.word);
        EXPECT_STREQ(row.entry.opposite, row.opposite);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_STREQ(row.entry.near[i], row.near[i]);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_STREQ(row.entry.far[i], row.far[i]);
    }
    // Entries 14 and 16 share their same-field list.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_STREQ(CONCRETE[13].near[i], CONCRETE[15].near[i]);
}

// ---------------------------------------------------------------- level plan

TEST(LevelPlan, BandsByLevelIndex) {
    struct Case {
        int index;
        bool abstract, same_field, reverse;
    };
    // Each change of band is tested on both sides: 5 and 6, 11 and 12, 16 and 17. Index 25 lies
    // beyond the last level and must keep the settings of the last band.
    const Case cases[] = {
        {0, false, false, false},  {5, false, false, false}, {6, false, true, false},  {11, false, true, false},
        {12, true, true, false},   {16, true, true, false},  {17, true, true, true},   {19, true, true, true},
        {25, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const LevelConfig config = get_level_config(c.index);
        EXPECT_EQ(config.abstract, c.abstract);
        EXPECT_EQ(config.same_field, c.same_field);
        EXPECT_EQ(config.reverse, c.reverse);
    }
    // Index 11 is the last level without abstract entries, so the pool grows from 30 to 50 exactly
    // between these two calls.
    EXPECT_EQ(level_pool(get_level_config(11)).size(), 30u);
    const auto pool = level_pool(get_level_config(12));
    ASSERT_EQ(pool.size(), 50u);
    // The order of the pool matters as well as its content: concrete entries fill 0 to 29 and
    // abstract ones start at 30. With a seeded generator another order would deal other questions.
    EXPECT_EQ(pool[0], &CONCRETE[0]);
    EXPECT_EQ(pool[30], &ABSTRACT[0]);
}

// ---------------------------------------------------------------- one question

TEST(SwapAnswer, ReplacesEveryOccurrenceAndLeavesInputAlone) {
    const std::vector<std::string> input{"a", "b", "a", "c"};
    EXPECT_EQ(swap_answer(input, "a", "z"), (std::vector<std::string>{"z", "b", "z", "c"}));
    // A word that is not in the list changes nothing.
    EXPECT_EQ(swap_answer(input, "q", "z"), input);
    EXPECT_EQ(input, (std::vector<std::string>{"a", "b", "a", "c"}));
}

TEST(BuildTrial, EveryEntryEveryBandBothDirections) {
    // One generator runs through all bands and entries, so adding a draw or an entry shifts every
    // later question in this test.
    std::mt19937_64 rng(20240501);
    for (int band_level : kBandLevels) {
        const LevelConfig config = get_level_config(band_level);
        for (const WordEntry* entry : all_entries()) {
            SCOPED_TRACE(std::string(entry->word) + " at level index " + std::to_string(band_level));
            const std::string shown = config.reverse ? entry->opposite : entry->word;
            const std::string answer = config.reverse ? entry->word : entry->opposite;
            // Same-field levels draw wrong answers from the four near words, the others from the
            // three far words. Three are needed, so only the same-field case has a word to leave
            // out.
            const std::set<std::string> source = config.same_field ? as_set(entry->near) : as_set(entry->far);
            std::set<std::string> left_out_seen;
            // With an even draw, a given near word stays in all 100 questions with probability
            // (3/4)^100, about 3 in 10^13, so the check on left-out words after the loop does not
            // fail by chance.
            for (int draw = 0; draw < 100; ++draw) {
                const Trial trial = build_trial(*entry, config, rng);
                ASSERT_EQ(trial.prompt, prompt_for(shown));
                ASSERT_EQ(trial.answer, answer);
                ASSERT_EQ(trial.options.size(), 4u);
                // Four options that make a set of four are all different; together with the count
                // of one below, exactly one of them is the answer.
                ASSERT_EQ(std::set<std::string>(trial.options.begin(), trial.options.end()).size(), 4u);
                ASSERT_EQ(std::count(trial.options.begin(), trial.options.end(), answer), 1);
                // The shown word as an option would be a wrong answer the player can rule out at
                // once.
                ASSERT_EQ(std::count(trial.options.begin(), trial.options.end(), shown), 0);
                ASSERT_GE(trial.correct_index, 0);
                ASSERT_LT(trial.correct_index, 4);
                ASSERT_EQ(trial.options[static_cast<std::size_t>(trial.correct_index)], answer);

                std::set<std::string> wrong(trial.options.begin(), trial.options.end());
                wrong.erase(answer);
                if (config.same_field) {
                    // std::includes and std::set_difference need sorted ranges, which std::set
                    // provides.
                    ASSERT_TRUE(std::includes(source.begin(), source.end(), wrong.begin(), wrong.end()));
                    std::set<std::string> left_out;
                    std::set_difference(source.begin(), source.end(), wrong.begin(), wrong.end(),
                                        std::inserter(left_out, left_out.begin()));
                    // Three of four near words were used, so each question adds one word here, and
                    // over the draws the set should grow to all four.
                    left_out_seen.insert(left_out.begin(), left_out.end());
                } else {
                    // With only three far words there is nothing to choose, so the wrong answers
                    // must be exactly that set.
                    ASSERT_EQ(wrong, source);
                }
            }
            // Each of the four same-field words is sometimes the one left out.
            if (config.same_field) {
                EXPECT_EQ(left_out_seen, source);
            }
        }
    }
}

TEST(BuildTrial, ReverseSwapsTheWordIntoTheOppositesPlace) {
    // Same draws in both directions: only the shown word and the answer's
    // text may differ, the positions stay.
    const LevelConfig normal = get_level_config(16);
    // Indices 16 and 17 differ only in the reverse setting, so any difference between the two
    // questions comes from the direction alone.
    const LevelConfig reverse = get_level_config(17);
    for (const WordEntry* entry : all_entries()) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            // Two generators with the same seed stay in step as long as both directions draw
            // equally often.
            std::mt19937_64 a(seed);
            std::mt19937_64 b(seed);
            const Trial n = build_trial(*entry, normal, a);
            const Trial r = build_trial(*entry, reverse, b);
            // If "작다" stands in third place in the normal question for "크다", the reverse question
            // must have "크다" in third place and the same three distractors around it.
            EXPECT_EQ(r.options, swap_answer(n.options, entry->opposite, entry->word));
            EXPECT_EQ(r.correct_index, n.correct_index);
        }
    }
}

TEST(BuildTrial, DrawsPoolThenReserveThenOptions) {
    // The reserve is shuffled even though the pool always fills the options,
    // so every question takes the same three shuffles from the generator.
    for (int band_level : {0, 6}) {
        const LevelConfig config = get_level_config(band_level);
        for (const WordEntry* entry : {&CONCRETE[0], &ABSTRACT[10]}) {
            for (unsigned seed = 1; seed <= 10; ++seed) {
                std::mt19937_64 rng(seed);
                // Starts from the same state as rng and repeats by hand the shuffles build_trial
                // is expected to make.
                std::mt19937_64 replay(seed);
                const Trial trial = build_trial(*entry, config, rng);
                std::vector<std::string> near(entry->near.begin(), entry->near.end());
                std::vector<std::string> far(entry->far.begin(), entry->far.end());
                // These are references, so the shuffles below act on near and far in the order of
                // their roles: pool first, reserve second.
                std::vector<std::string>& pool = config.same_field ? near : far;
                std::vector<std::string>& reserve = config.same_field ? far : near;
                std::shuffle(pool.begin(), pool.end(), replay);
                // The result is not used for the options, but the shuffle advances the generator;
                // leaving it out would change the option order that follows.
                std::shuffle(reserve.begin(), reserve.end(), replay);
                // The answer goes first and the distractors after it, since the final shuffle
                // gives the same order only from the same starting order. Neither band is
                // reversed, so the answer is the opposite. In the same-field band pool[3] is the
                // word left out.
                std::vector<std::string> options{entry->opposite, pool[0], pool[1], pool[2]};
                std::shuffle(options.begin(), options.end(), replay);
                EXPECT_EQ(trial.options, options);
                // Equal next values show that both generators are in the same state, which also
                // catches an extra draw made after the options were ready.
                EXPECT_EQ(rng(), replay());  // nothing else was drawn
            }
        }
    }
}

TEST(BuildTrial, AnswerPositionIsUniform) {
    // Chi-square with 3 degrees of freedom; 16.27 is the 0.1% critical value.
    // The seeds are fixed, so the result is repeatable.
    for (int band_level : kBandLevels) {
        SCOPED_TRACE(band_level);
        // Each band gets its own seed, 7, 13, 19 and 24, so changing one band's draws leaves the
        // others' results alone.
        std::mt19937_64 rng(7 + static_cast<unsigned>(band_level));
        const LevelConfig config = get_level_config(band_level);
        std::array<int, 4> counts{};
        const int rounds = 200;
        for (int round = 0; round < rounds; ++round)
            for (const WordEntry* entry : level_pool(config))
                ++counts[static_cast<std::size_t>(build_trial(*entry, config, rng).correct_index)];
        // For a pool of 30 this is 200 * 30 = 6000 questions, 1500 expected per position; for a
        // pool of 50 it is 10000 and 2500.
        const double total = static_cast<double>(rounds) * static_cast<double>(level_pool(config).size());
        const double expected = total / 4.0;
        double chi2 = 0;
        // A position hit 1530 times where 1500 are expected adds 30 * 30 / 1500 = 0.6 to the sum.
        for (int count : counts) chi2 += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chi2, 16.27) << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3];
    }
}

// ---------------------------------------------------------------- level manager

TEST(LevelManager, EveryLevelDealsSixDifferentEntriesFromItsPool) {
    std::mt19937_64 rng(99);
    LevelManager manager(rng);
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        SCOPED_TRACE(level);
        const LevelConfig config = get_level_config(level);
        bool saw_concrete = false;
        bool saw_abstract = false;
        // Sixty rounds make it practically certain that a mixed pool shows both kinds. A single
        // round from the pool of 50 has no abstract entry in about 4% of cases.
        for (int round = 0; round < 60; ++round) {
            manager.start_level(level);
            ASSERT_EQ(manager.trials().size(), 6u);
            std::set<const WordEntry*> entries;
            for (const Trial& trial : manager.trials()) {
                // Reverse levels show the opposite, so the lookup must be told the direction or it
                // would search for the wrong word.
                const WordEntry* entry = entry_of_prompt(trial.prompt, config.reverse);
                ASSERT_NE(entry, nullptr) << trial.prompt;
                entries.insert(entry);
                (is_concrete(entry) ? saw_concrete : saw_abstract) = true;
            }
            // The set holds addresses, so six members mean six different entries.
            ASSERT_EQ(entries.size(), 6u);
        }
        EXPECT_TRUE(saw_concrete);
        // An equality checks both ways: abstract entries must stay out of the lower levels and
        // must appear in the higher ones.
        EXPECT_EQ(saw_abstract, config.abstract);  // levels 1-12 only CONCRETE, 13-20 both
    }
}

TEST(LevelManager, EntryDrawIsUniformOverThePool) {
    // Where each entry lands in the asking order: first and last place.
    // Chi-square with 29 degrees of freedom; 58.3 is the 0.1% critical value.
    std::mt19937_64 rng(4242);
    LevelManager manager(rng);
    std::map<std::string, int> first;
    std::map<std::string, int> last;
    const int rounds = 6000;
    for (int round = 0; round < rounds; ++round) {
        manager.start_level(0);
        // Level 0 shows the word itself and words are unique, so the prompt can serve as the
        // entry's key.
        ++first[manager.trials().front().prompt];
        ++last[manager.trials().back().prompt];
    }
    for (const auto* counts : {&first, &last}) {
        // An entry never dealt would be missing from the map and its term missing from the sum
        // below, so all 30 must be present first. Each is expected 6000 / 30 = 200 times.
        ASSERT_EQ(counts->size(), 30u);
        const double expected = rounds / 30.0;
        double chi2 = 0;
        for (const auto& [prompt, count] : *counts) chi2 += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chi2, 58.3);
    }
}

TEST(LevelManager, ContractThroughOneLevel) {
    std::mt19937_64 rng(1);
    LevelManager manager(rng);
    // Calls go through the interface where it offers them; trials, score and trial index are read
    // from the manager behind it.
    LevelSource& source = manager;
    // Before the first start_level there is no question: the pointer is null and no answer counts.
    EXPECT_EQ(source.get_current_trial(), nullptr);
    EXPECT_FALSE(source.check_answer(0));
    EXPECT_EQ(manager.current_level(), 0);

    source.start_level(3);
    EXPECT_EQ(source.current_level(), 3);
    EXPECT_EQ(manager.current_trial_index(), 0);
    // Comparing addresses shows that the source hands out the stored question, not a copy.
    ASSERT_EQ(source.get_current_trial(), &manager.trials()[0]);

    // Wrong indices, in range or not, count nothing.
    const int right = source.get_current_trial()->correct_index;
    // Adding 1 or 3 modulo 4 never gives the right index back: for right = 2 it gives 3 and 1. The
    // other values lie outside the four options.
    for (int index : {-1, (right + 1) % 4, (right + 3) % 4, 4, 100}) EXPECT_FALSE(source.check_answer(index));
    EXPECT_EQ(manager.score(), 0);
    EXPECT_TRUE(source.check_answer(right));
    EXPECT_EQ(manager.score(), 1);

    // Questions at index 2 and 4 are answered rightly and 1, 3 and 5 skipped, so with the first
    // one the score ends at 3.
    for (int i = 1; i < 6; ++i) {
        ASSERT_TRUE(source.next_trial());
        EXPECT_EQ(manager.current_trial_index(), i);
        EXPECT_EQ(source.get_current_trial(), &manager.trials()[static_cast<std::size_t>(i)]);
        if (i % 2 == 0) {
            EXPECT_TRUE(source.check_answer(source.get_current_trial()->correct_index));
        }
    }
    // Stepping past the sixth question returns false but still moves the index to 6, while the
    // current question stays the last one.
    EXPECT_FALSE(source.next_trial());
    EXPECT_EQ(manager.current_trial_index(), 6);
    EXPECT_EQ(source.get_current_trial(), &manager.trials()[5]);

    const LevelInfo info = source.get_level_info();
    // The info counts from one: level index 3 reads as 4, and trial index 6 as question 7 even
    // though there are only 6.
    EXPECT_EQ(info.level, 4);
    EXPECT_EQ(info.question, 7);
    EXPECT_EQ(info.total_questions, 6);
    EXPECT_EQ(info.score, 3);

    // next_level moves the index and nothing else.
    const std::vector<Trial> before = manager.trials();
    // Score, index and questions stay readable after this call; only start_level resets them.
    source.next_level();
    EXPECT_EQ(source.current_level(), 4);
    EXPECT_EQ(manager.score(), 3);
    EXPECT_EQ(manager.current_trial_index(), 6);
    ASSERT_EQ(manager.trials().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(manager.trials()[i].prompt, before[i].prompt);
    EXPECT_EQ(source.get_current_trial(), &manager.trials()[5]);

    // The next level starts afresh.
    source.start_level(source.current_level());
    EXPECT_EQ(manager.score(), 0);
    EXPECT_EQ(manager.current_trial_index(), 0);
    EXPECT_EQ(source.get_level_info().question, 1);
    EXPECT_EQ(source.get_level_info().level, 5);
    EXPECT_EQ(source.get_current_trial(), &manager.trials()[0]);
}

TEST(LevelManager, LastLevelIsIndexNineteen) {
    std::mt19937_64 rng(5);
    LevelManager manager(rng);
    manager.start_level(0);
    // Runs for indices 0 to 18, each of which must not be the last; the final step leaves the
    // manager on 19.
    for (int level = 0; level < TOTAL_LEVELS - 1; ++level) {
        EXPECT_FALSE(manager.is_last_level()) << level;
        manager.next_level();
        manager.start_level(manager.current_level());
    }
    EXPECT_EQ(manager.current_level(), 19);
    EXPECT_TRUE(manager.is_last_level());
}

TEST(LevelManager, ProcessGeneratorIsOneObject) {
    // Both calls must return the same object, or draws in different places would not continue one
    // sequence.
    EXPECT_EQ(&process_rng(), &process_rng());
    // Built without a generator argument, unlike the other managers here, so this covers the
    // default constructor.
    LevelManager manager;
    manager.start_level(17);
    ASSERT_NE(manager.get_current_trial(), nullptr);
    EXPECT_EQ(manager.trials().size(), 6u);
}
