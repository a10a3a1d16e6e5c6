// The synonym title's content: the question table and the table of further
// synonyms and antonyms (items.tsv and relations.tsv, built into the
// program), the level plan, the building of one four-option question from an
// item, and the LevelManager that deals out the six questions of a level and
// keeps the place and the score.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "../../engine/title_contract.h"
#include "../../engine/trial_deck.h"
#include "constants.h"

namespace larnivo::synonym {

// One question of the table: a word, the one word closest to it in meaning,
// and wrong answers of two kinds.
struct Item {
    int level = 0;                             // 0-based level the item belongs to
    std::string field;                         // the field of meaning, for the people who edit the table
    std::string prompt;                        // the word shown
    std::string answer;                        // the word closest in meaning
    std::vector<std::string> same_field;       // wrong answers from the prompt's own field
    std::vector<std::string> other_field;      // wrong answers from unrelated fields
    int line = 0;                              // 1-based line in items.tsv
};

// Further synonyms and antonyms of one word (relations.tsv): what must never
// be offered as a wrong answer beside that word.
struct Relation {
    std::string word;
    std::vector<std::string> similar;
    std::vector<std::string> opposite;
    int line = 0;  // 1-based line in relations.tsv
};

// The tables' column names.
inline constexpr const char* COLUMN_LEVEL = "단계";
inline constexpr const char* COLUMN_FIELD = "분야";
inline constexpr const char* COLUMN_PROMPT = "낱말";
inline constexpr const char* COLUMN_ANSWER = "답";
inline constexpr const char* COLUMN_SAME_FIELD = "같은_분야_오답";
inline constexpr const char* COLUMN_OTHER_FIELD = "다른_분야_오답";
inline constexpr const char* COLUMN_WORD = "낱말";
inline constexpr const char* COLUMN_SIMILAR = "비슷한말";
inline constexpr const char* COLUMN_OPPOSITE = "반대말";
// A list field holding only this is empty.
inline constexpr const char* EMPTY_LIST = "-";

// Reads a question table. Throws std::runtime_error naming the line of a row
// with another number of fields than the header, a level that is not a whole
// number from 1 to TOTAL_LEVELS, or an empty prompt or answer.
std::vector<Item> parse_items(std::string_view text);
// Reads a table of further synonyms and antonyms; throws like parse_items.
std::vector<Relation> parse_relations(std::string_view text);

// The tables built into the program, read once.
const std::vector<Item>& items();
const std::vector<Relation>& relations();

// The difficulty of one level.
struct LevelConfig {
    bool same_field = false;  // wrong answers from `same_field`, else from `other_field`
};

// The level plan, by 0-based level index: levels 0-5 take their wrong
// answers from unrelated fields, 6 and up from the prompt's own field. The
// table decides which words each level asks (concrete everyday words up to
// 11, abstract words from 12).
LevelConfig get_level_config(int level_index);

// The items of one level, in table order.
std::vector<const Item*> level_pool(const std::vector<Item>& table, int level_index);

// The board's line for a word: "'걱정'과 뜻이 비슷한 말은 무엇일까요?", with
// 과 after a closing consonant and 와 after a vowel.
std::string make_prompt(const std::string& word);


// One question for `item`: the answer and three wrong answers from the
// column the level plan names, in random order. Should that column hold
// fewer than three, the other column makes up the rest. Draws from `rng` in
// this order: the named column's shuffle, the other column's shuffle, the
// option shuffle.
Trial build_trial(const Item& item, const LevelConfig& config, std::mt19937_64& rng);

// Which items each level asked last time, so that the next game asks others.
// One lives as long as the program (the title's games share it) unless a
// caller gives its own.
struct AskedHistory {
    std::map<int, std::vector<const Item*>> last_asked;  // by 0-based level
};
AskedHistory& process_history();

class LevelManager : public TrialDeck {
public:
    // The built-in table, the process-wide generator and history.
    LevelManager();
    // The built-in table and the given generator, with a history of its own
    // (tests pass a seeded generator). `rng` must outlive the manager.
    explicit LevelManager(std::mt19937_64& rng);
    // Another table (tests), which must outlive the manager, as must `rng`
    // and `history`.
    LevelManager(const std::vector<Item>& table, std::mt19937_64& rng, AskedHistory& history);

    // The items behind trials(), in the same order.
    const std::vector<const Item*>& asked() const { return asked_; }

protected:
    std::vector<Trial> make_trials(int level_index) override;

private:
    const std::vector<Item>& table_;
    std::mt19937_64& rng_;
    std::unique_ptr<AskedHistory> own_history_;
    AskedHistory& history_;
    std::vector<const Item*> asked_;
};

}  // namespace larnivo::synonym
