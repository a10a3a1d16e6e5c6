// The proverb title's table as a whole: what a machine can check of every
// row, each failure naming the row's line in titles/proverb/proverbs.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shared/utf8.h"
#include "titles/proverb/constants.h"
#include "titles/proverb/levels.h"

namespace proverb = larnivo::proverb;

namespace {

std::vector<std::uint32_t> code_points(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const larnivo::Utf8Step step = larnivo::decode_utf8(text, i);
        out.push_back(step.well_formed ? step.code_point : larnivo::kReplacementCharacter);
        i += step.length;
    }
    return out;
}

bool is_hangul_syllable(std::uint32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

// The final consonant of a word's last syllable: 0 for none, 8 for ㄹ,
// another number 1-27 for the others; -1 when the word does not end in a
// Hangul syllable.
int final_consonant(const std::string& word) {
    const std::vector<std::uint32_t> cps = code_points(word);
    if (cps.empty() || !is_hangul_syllable(cps.back())) return -1;
    return static_cast<int>((cps.back() - 0xAC00) % 28);
}

constexpr int kRieul = 8;

enum class Needs { Final, NoFinal, FinalNotRieul, NoFinalOrRieul };

struct ParticleRule {
    const char* particle;
    Needs needs;
};

// The particles whose form follows the word before them, longest first so
// that 이라도 is not taken for 이.
const ParticleRule kParticles[] = {
    {"이라도", Needs::Final},  {"라도", Needs::NoFinal},        {"으로", Needs::FinalNotRieul},
    {"로", Needs::NoFinalOrRieul}, {"이", Needs::Final},      {"가", Needs::NoFinal},
    {"은", Needs::Final},      {"는", Needs::NoFinal},          {"을", Needs::Final},
    {"를", Needs::NoFinal},    {"과", Needs::Final},            {"와", Needs::NoFinal},
};

// Whether `word` in the blank agrees with the particle the proverb writes
// right after the blank (any word fits when no such particle follows).
bool particle_fits(const std::string& proverb_text, const std::string& word) {
    const std::size_t at = proverb_text.find(proverb::BLANK_IN_TABLE);
    const std::string after = proverb_text.substr(at + proverb::BLANK_IN_TABLE.size());
    for (const ParticleRule& rule : kParticles) {
        if (after.rfind(rule.particle, 0) != 0) continue;
        const int final = final_consonant(word);
        if (final < 0) return false;
        switch (rule.needs) {
            case Needs::Final: return final != 0;
            case Needs::NoFinal: return final == 0;
            case Needs::FinalNotRieul: return final != 0 && final != kRieul;
            case Needs::NoFinalOrRieul: return final == 0 || final == kRieul;
        }
    }
    return true;
}

std::string filled(const proverb::ProverbItem& item, const std::string& word) {
    std::string text = item.proverb;
    text.replace(text.find(proverb::BLANK_IN_TABLE), proverb::BLANK_IN_TABLE.size(), word);
    return text;
}

std::string where(const proverb::ProverbItem& item) {
    return "proverbs.tsv line " + std::to_string(item.line) + " (" + item.proverb + "): ";
}

// Every wrong answer a row lists, in both columns.
std::vector<std::string> listed_distractors(const proverb::ProverbItem& item) {
    std::vector<std::string> all = item.same_category;
    all.insert(all.end(), item.other_category.begin(), item.other_category.end());
    return all;
}

const std::vector<proverb::ProverbItem>& items() { return proverb::proverb_items(); }

}  // namespace

TEST(ProverbContent, EveryLevelHasMoreProverbsThanAGameAsks) {
    EXPECT_GE(items().size(), 150u);
    for (int level = 0; level < proverb::TOTAL_LEVELS; ++level) {
        // Seven at least: the next game then asks one the game before did not.
        EXPECT_GE(proverb::level_items(items(), level).size(), static_cast<std::size_t>(proverb::TRIALS_PER_LEVEL + 1))
            << "level " << level + 1;
    }
}

TEST(ProverbContent, NoProverbIsListedTwice) {
    std::map<std::string, int> first_line;  // the saying with its answer filled in
    std::map<std::string, int> first_blank_line;
    for (const proverb::ProverbItem& item : items()) {
        const auto [at, fresh] = first_line.emplace(filled(item, item.answer), item.line);
        EXPECT_TRUE(fresh) << where(item) << "the same saying as line " << at->second;
        const auto [blank_at, blank_fresh] = first_blank_line.emplace(item.proverb, item.line);
        EXPECT_TRUE(blank_fresh) << where(item) << "the same question as line " << blank_at->second;
    }
}

TEST(ProverbContent, WrongAnswersDifferFromTheAnswerAndFromEachOther) {
    for (const proverb::ProverbItem& item : items()) {
        for (const std::vector<std::string>* list : {&item.same_category, &item.other_category}) {
            std::set<std::string> seen;
            for (const std::string& word : *list) {
                EXPECT_NE(word, item.answer) << where(item) << "the answer is listed as wrong";
                EXPECT_TRUE(seen.insert(word).second) << where(item) << word << " is listed twice";
            }
        }
        // A word may not be of the answer's kind and of another kind at once.
        for (const std::string& word : item.same_category)
            for (const std::string& other : item.other_category)
                EXPECT_NE(word, other) << where(item) << word << " is in both columns";
    }
}

TEST(ProverbContent, NoWrongAnswerMakesACommonVariantOfTheSaying) {
    for (const proverb::ProverbItem& item : items()) {
        EXPECT_EQ(std::count(item.also_right.begin(), item.also_right.end(), item.answer), 0)
            << where(item) << "the answer is listed as a variant";
        for (const std::string& word : listed_distractors(item))
            EXPECT_EQ(std::count(item.also_right.begin(), item.also_right.end(), word), 0)
                << where(item) << word << " completes a common variant of the saying";
    }
}

TEST(ProverbContent, NoWrongAnswerTurnsTheSayingIntoAnotherOfTheTable) {
    std::map<std::string, int> sayings;
    for (const proverb::ProverbItem& item : items()) sayings.emplace(filled(item, item.answer), item.line);
    for (const proverb::ProverbItem& item : items()) {
        for (const std::string& word : listed_distractors(item)) {
            const auto found = sayings.find(filled(item, word));
            EXPECT_EQ(found, sayings.end()) << where(item) << word << " makes the saying of line "
                                            << (found == sayings.end() ? 0 : found->second);
        }
    }
}

TEST(ProverbContent, TheParticleAfterTheBlankFitsTheAnswerAndEveryWrongAnswer) {
    for (const proverb::ProverbItem& item : items()) {
        EXPECT_TRUE(particle_fits(item.proverb, item.answer)) << where(item) << "the answer " << item.answer;
        for (const std::string& word : listed_distractors(item))
            EXPECT_TRUE(particle_fits(item.proverb, word)) << where(item) << "the wrong answer " << word;
    }
}

// The check itself, on words whose endings are known.
TEST(ProverbContent, ParticleCheckTellsEndingsApart) {
    struct Case {
        const char* proverb;
        const char* word;
        bool fits;
    };
    const Case cases[] = {
        {"( ? )가 듣는다", "쥐", true},        {"( ? )가 듣는다", "곰", false},
        {"( ? )이 곱다", "말", true},          {"( ? )이 곱다", "소", false},
        {"( ? )으로 간다", "산", true},        {"( ? )으로 간다", "들", false},
        {"( ? )로 간다", "들", true},          {"( ? )로 간다", "바다", true},
        {"( ? )로 간다", "산", false},         {"( ? )라도 잡는다", "노래", true},
        {"( ? )라도 잡는다", "구름", false},   {"( ? )이라도 잡는다", "구름", true},
        {"( ? )는 작아도", "제비", true},      {"( ? )는 작아도", "참새알", false},
        {"( ? )도 온다", "곰", true},          {"( ? ) 먹기", "떡", true},
    };
    for (const Case& c : cases) EXPECT_EQ(particle_fits(c.proverb, c.word), c.fits) << c.proverb << " / " << c.word;
}

TEST(ProverbContent, AnswersAndWrongAnswersAreSingleHangulWords) {
    for (const proverb::ProverbItem& item : items()) {
        std::vector<std::string> words = listed_distractors(item);
        words.push_back(item.answer);
        words.insert(words.end(), item.also_right.begin(), item.also_right.end());
        for (const std::string& word : words) {
            const std::vector<std::uint32_t> cps = code_points(word);
            EXPECT_FALSE(cps.empty()) << where(item) << "an empty word";
            for (std::uint32_t c : cps)
                EXPECT_TRUE(is_hangul_syllable(c)) << where(item) << "'" << word << "' holds more than Hangul";
        }
    }
}

TEST(ProverbContent, PromptsFitTheBoardAndAreWrittenCleanly) {
    for (const proverb::ProverbItem& item : items()) {
        // The play screen breaks a longer prompt into two lines; 26
        // characters keep every saying short enough for one or two.
        EXPECT_LE(code_points(item.proverb).size(), 26u) << where(item) << "longer than 26 characters";
        EXPECT_EQ(item.proverb.find("  "), std::string::npos) << where(item) << "two spaces in a row";
        EXPECT_NE(item.proverb.front(), ' ') << where(item);
        EXPECT_NE(item.proverb.back(), ' ') << where(item);
        // Nothing but Hangul, spaces and the blank's own marks.
        for (std::uint32_t c : code_points(filled(item, item.answer)))
            EXPECT_TRUE(is_hangul_syllable(c) || c == ' ') << where(item) << "an unexpected character";
    }
}

TEST(ProverbContent, EveryRowHasItsKindAndAPlainMeaning) {
    for (const proverb::ProverbItem& item : items()) {
        EXPECT_FALSE(item.category.empty() || item.category == "-") << where(item) << "no category";
        // A whole polite sentence: ends in 다 and a full stop.
        const std::string ending = "다.";
        ASSERT_GE(item.meaning.size(), ending.size()) << where(item) << "no meaning";
        EXPECT_EQ(item.meaning.compare(item.meaning.size() - ending.size(), ending.size(), ending), 0)
            << where(item) << "the meaning is not a sentence ending in 다.";
    }
}

TEST(ProverbContent, EachLevelsRowsOfferWrongAnswersFromThePoolItsPlanNames) {
    for (const proverb::ProverbItem& item : items()) {
        const proverb::LevelConfig config = proverb::get_level_config(item.level - 1);
        EXPECT_GE(proverb::distractors_from(item, config.pool).size(),
                  static_cast<std::size_t>(proverb::OPTION_COUNT - 1))
            << where(item) << "too few wrong answers for its level";
    }
}
