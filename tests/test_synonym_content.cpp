// The synonym title's tables as a whole: every row of items.tsv and
// relations.tsv read and checked against the rules a question must keep. A
// failing row is named by its line in the table.
#include "titles/synonym/levels.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace larnivo::synonym;

namespace {

// Decodes UTF-8 and reports whether every character is a Hangul syllable.
bool is_hangul_only(const std::string& text) {
    // An empty text is refused here, since the loop below would not run for it and the function
    // would end in true; a blank word must fail the table check.
    if (text.empty()) return false;
    // A Hangul syllable takes three bytes in UTF-8, so the walk goes in steps of three. A space,
    // comma or Latin letter is one byte and puts the wrong kind of byte at the start of a step,
    // which the mask test refuses.
    for (std::size_t i = 0; i < text.size(); i += 3) {
        if (i + 3 > text.size()) return false;
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
        // Four bits come from the first byte and six from each of the next two. For 가 the bytes EA
        // B0 80 give 0xA000, 0x0C00 and 0, together 0xAC00, the lowest code accepted.
        const unsigned code = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        // Three well-formed bytes are not enough: a loose letter such as ㄱ is U+3131 and also
        // takes three bytes, but lies below the syllable block.
        if (code < 0xAC00 || code > 0xD7A3) return false;
    }
    return true;
}

std::string where(const Item& item) { return "items.tsv line " + std::to_string(item.line) + " (" + item.prompt + ")"; }

// Every word's synonyms and antonyms as the two tables give them: an item's
// prompt and answer are synonyms of each other; relations.tsv adds more.
// Each relation holds both ways.
struct Related {
    std::map<std::string, std::set<std::string>> similar;
    std::map<std::string, std::set<std::string>> opposite;

    std::set<std::string> of(const std::string& word) const {
        // Built as a new set by value, so a caller may add to it without changing the tables. A
        // word found in neither map gives an empty set, and find keeps this const method from
        // adding entries.
        std::set<std::string> all;
        for (const auto* table : {&similar, &opposite}) {
            const auto found = table->find(word);
            if (found != table->end()) all.insert(found->second.begin(), found->second.end());
        }
        return all;
    }
};

// Only direct relations are stored. If A is similar to B and B to C, of(A) holds B but not C; a
// check that needs both words of an item has to join their two sets itself.
Related related_words(const std::vector<Item>& table, const std::vector<Relation>& extra) {
    Related related;
    for (const Item& item : table) {
        related.similar[item.prompt].insert(item.answer);
        related.similar[item.answer].insert(item.prompt);
    }
    for (const Relation& relation : extra) {
        for (const std::string& word : relation.similar) {
            related.similar[relation.word].insert(word);
            related.similar[word].insert(relation.word);
        }
        for (const std::string& word : relation.opposite) {
            related.opposite[relation.word].insert(word);
            related.opposite[word].insert(relation.word);
        }
    }
    return related;
}

// Returns a reference into the item, so it is good only as long as the item lives. The level
// decides the column, not whether the column has words in it.
const std::vector<std::string>& named_column(const Item& item) {
    return get_level_config(item.level).same_field ? item.same_field : item.other_field;
}

}  // namespace

TEST(SynonymTable, EveryLevelHoldsTwoGamesOfItems) {
    std::map<int, int> per_level;
    for (const Item& item : items()) ++per_level[item.level];
    // Walks the plan and not the map, so a level without a single row is counted too:
    // per_level[level] then creates a zero, which fails the comparison. Two games' worth is needed
    // for the next game to ask none of the items just asked.
    for (int level = 0; level < TOTAL_LEVELS; ++level)
        EXPECT_GE(per_level[level], 2 * TRIALS_PER_LEVEL) << "level " << level + 1;
    // Nothing outside the plan's levels (the reader refuses them, so this
    // holds unless the plan's size and the reader disagree).
    for (const auto& [level, count] : per_level) EXPECT_TRUE(level >= 0 && level < TOTAL_LEVELS) << level;
}

TEST(SynonymTable, EveryItemOffersThreeWrongAnswersFromItsLevelsColumn) {
    for (const Item& item : items()) {
        const std::vector<std::string>& named = named_column(item);
        // One option is the answer, so the column the level names must supply the other
        // OPTION_COUNT - 1 by itself; with four options that is three. The second column may be
        // empty.
        EXPECT_GE(named.size(), static_cast<std::size_t>(OPTION_COUNT - 1)) << where(item);
        // Both columns are checked, because build_trial tops up a short column from the other one.
        // The set of seen words starts afresh for each column, so a repeat is caught within a
        // column but not across the two.
        for (const std::vector<std::string>* column : {&item.same_field, &item.other_field}) {
            std::set<std::string> seen;
            for (const std::string& word : *column) {
                EXPECT_NE(word, item.prompt) << where(item) << ": a wrong answer is the word itself";
                EXPECT_NE(word, item.answer) << where(item) << ": a wrong answer is the answer";
                EXPECT_TRUE(seen.insert(word).second) << where(item) << ": " << word << " twice";
            }
        }
        EXPECT_NE(item.prompt, item.answer) << where(item);
    }
}

TEST(SynonymTable, EveryWordIsHangulOnly) {
    for (const Item& item : items()) {
        EXPECT_TRUE(is_hangul_only(item.prompt)) << where(item);
        EXPECT_TRUE(is_hangul_only(item.answer)) << where(item);
        for (const std::vector<std::string>* column : {&item.same_field, &item.other_field})
            for (const std::string& word : *column) EXPECT_TRUE(is_hangul_only(word)) << where(item) << ": " << word;
    }
    for (const Relation& relation : relations()) {
        EXPECT_TRUE(is_hangul_only(relation.word)) << "relations.tsv line " << relation.line;
        for (const std::vector<std::string>* column : {&relation.similar, &relation.opposite})
            for (const std::string& word : *column)
                EXPECT_TRUE(is_hangul_only(word)) << "relations.tsv line " << relation.line << ": " << word;
    }
}

// One word is the prompt or the answer of one item only: no item twice, none
// in two levels, and no pair asked once each way round.
TEST(SynonymTable, NoWordBelongsToTwoItems) {
    // Maps a word to the item that used it first. Prompts and answers go into the same map, so a
    // pair turned round, A with B and later B with A, clashes on both words.
    std::map<std::string, const Item*> owner;
    for (const Item& item : items())
        for (const std::string& word : {item.prompt, item.answer}) {
            // When the word is already there, emplace leaves the old entry alone and returns it,
            // which lets the message name the earlier row beside the present one.
            const auto [found, inserted] = owner.emplace(word, &item);
            EXPECT_TRUE(inserted) << where(item) << ": " << word << " is already in " << where(*found->second);
        }
}

TEST(SynonymTable, NoWrongAnswerIsASynonymOrAntonymOfTheWordOrTheAnswer) {
    const Related related = related_words(items(), relations());
    for (const Item& item : items()) {
        // The prompt's relations include the answer and the answer's include the prompt, so the
        // joined set also forbids the item's own two words, besides what relations.tsv adds to
        // either.
        std::set<std::string> forbidden = related.of(item.prompt);
        const std::set<std::string> of_answer = related.of(item.answer);
        forbidden.insert(of_answer.begin(), of_answer.end());
        for (const std::vector<std::string>* column : {&item.same_field, &item.other_field})
            for (const std::string& word : *column)
                EXPECT_EQ(forbidden.count(word), 0u)
                    << where(item) << ": " << word << " is listed as a synonym or antonym of " << item.prompt
                    << " or " << item.answer;
    }
}

TEST(SynonymTable, NoWordIsBothSimilarAndOpposite) {
    const Related related = related_words(items(), relations());
    // Looks for a word standing in both sets of the same word. Relations are stored both ways, so
    // one clash is reported twice, once from each of its words.
    for (const auto& [word, similar] : related.similar) {
        const auto opposite = related.opposite.find(word);
        if (opposite == related.opposite.end()) continue;
        for (const std::string& other : similar)
            EXPECT_EQ(opposite->second.count(other), 0u) << word << " and " << other << " are listed as both";
    }
    // A word listed as its own synonym would pass the loop above unless it were also its own
    // antonym, so the raw rows are checked for it here.
    for (const Relation& relation : relations()) {
        for (const std::string& word : relation.similar)
            EXPECT_NE(word, relation.word) << "relations.tsv line " << relation.line;
        for (const std::string& word : relation.opposite)
            EXPECT_NE(word, relation.word) << "relations.tsv line " << relation.line;
    }
}

// The check above would catch a wrong answer that the tables call a synonym
// or an antonym: a table made to break it is refused.
TEST(SynonymTable, TheRelationCheckFindsAPlantedSynonym) {
    // The row offers 행복 as a wrong answer for 기쁨, and the relation row lists 행복 as similar to 기쁨.
    // A count of 1 below is what makes the wrong-answer check fail on such a table.
    const std::vector<Item> table = parse_items(
        "단계\t분야\t낱말\t답\t같은_분야_오답\t다른_분야_오답\n"
        "1\t느낌\t기쁨\t즐거움\t-\t행복,의자,연필\n");
    const std::vector<Relation> extra = parse_relations("낱말\t비슷한말\t반대말\n기쁨\t행복\t슬픔\n");
    const Related related = related_words(table, extra);
    EXPECT_EQ(related.of("기쁨").count("행복"), 1u);
    // Asked from the far end of the row: 기쁨 is the listed word and 슬픔 its antonym, so this holds
    // only if the relation was also stored backwards.
    EXPECT_EQ(related.of("슬픔").count("기쁨"), 1u);
    EXPECT_EQ(related.of("즐거움").count("기쁨"), 1u);
    EXPECT_EQ(related.of("의자").size(), 0u);
}

// ------------------------------------------------------------- the readers

TEST(SynonymTableReader, ReadsTheColumnsByName) {
    const std::vector<Item> table = parse_items(
        "# 설명\n"
        "다른_분야_오답\t낱말\t답\t단계\t분야\t같은_분야_오답\n"
        "우산, 연필 ,양말\t달걀\t계란\t3\t먹을거리\t-\n"
        "-\t천둥\t우레\t20\t날씨\t번개,안개,소나기\n");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].line, 3);
    EXPECT_EQ(table[0].level, 2);
    EXPECT_EQ(table[0].field, "먹을거리");
    EXPECT_EQ(table[0].prompt, "달걀");
    EXPECT_EQ(table[0].answer, "계란");
    // Spaces around the commas are dropped; kept, they would make " 연필 " a different word from
    // "연필". A lone dash, as in the next check, stands for an empty list.
    EXPECT_EQ(table[0].other_field, (std::vector<std::string>{"우산", "연필", "양말"}));
    EXPECT_TRUE(table[0].same_field.empty());
    EXPECT_EQ(table[1].level, 19);
    EXPECT_TRUE(table[1].other_field.empty());
    EXPECT_EQ(table[1].same_field, (std::vector<std::string>{"번개", "안개", "소나기"}));

    const std::vector<Relation> extra = parse_relations("낱말\t비슷한말\t반대말\n걱정\t불안, 염려\t-\n");
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].line, 2);
    EXPECT_EQ(extra[0].similar, (std::vector<std::string>{"불안", "염려"}));
    EXPECT_TRUE(extra[0].opposite.empty());
}

TEST(SynonymTableReader, RefusesABadRowNamingItsLine) {
    const std::string header = "단계\t분야\t낱말\t답\t같은_분야_오답\t다른_분야_오답\n";
    const struct {
        const char* row;
        const char* why;
    } cases[] = {
        {"1\t사람\t친구\t벗\t-\n", "a field missing"},
        {"0\t사람\t친구\t벗\t-\t냄비,우산,구름\n", "level 0"},
        {"21\t사람\t친구\t벗\t-\t냄비,우산,구름\n", "level above the plan"},
        {"첫째\t사람\t친구\t벗\t-\t냄비,우산,구름\n", "level not a number"},
        {"\t사람\t친구\t벗\t-\t냄비,우산,구름\n", "level empty"},
        {"1\t사람\t\t벗\t-\t냄비,우산,구름\n", "word empty"},
        {"1\t사람\t친구\t\t-\t냄비,우산,구름\n", "answer empty"},
    };
    for (const auto& c : cases) {
        const std::string text = "# 설명\n" + header + "1\t사람\t아이\t어린이\t-\t냄비,바위,모자\n" + c.row;
        try {
            parse_items(text);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("line 4"), std::string::npos) << c.why << ": " << error.what();
        }
    }
    EXPECT_THROW(parse_items("단계\t분야\t낱말\t답\n1\t사람\t친구\t벗\n"), std::runtime_error) << "columns missing";
    EXPECT_THROW(parse_relations("낱말\t비슷한말\t반대말\n\t불안\t-\n"), std::runtime_error) << "word empty";
}
