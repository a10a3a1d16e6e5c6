// The synonym title's tables, level plan, question building and level manager.
#include "levels.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "../../shared/content_table.h"
#include "../../shared/tsv_table.h"
#include "synonym_items_tsv.h"
#include "synonym_relations_tsv.h"

namespace larnivo::synonym {

namespace {

[[noreturn]] void fail(const char* table, int line, const std::string& what) {
    throw std::runtime_error(std::string(table) + " line " + std::to_string(line) + ": " + what);
}

std::vector<std::string> list_field(const std::string& field) {
    if (field == EMPTY_LIST) return {};
    return split_list(field);
}

// Checks the text by hand so that signs, blanks and trailing letters are refused. At most three
// characters may pass, which keeps `level` far from overflowing. "12" gives 11, and "007" counts
// as 7 and gives 6.
int parse_level(const std::string& field, int line) {
    int level = 0;
    bool digits = !field.empty() && field.size() <= 3;
    for (char c : field) {
        if (c < '0' || c > '9') digits = false;
        else level = level * 10 + (c - '0');
    }
    if (!digits || level < 1 || level > TOTAL_LEVELS)
        fail("items.tsv", line, "level '" + field + "' is not a number from 1 to " + std::to_string(TOTAL_LEVELS));
    return level - 1;
}

// The last Hangul syllable of `word` has a closing consonant (받침).
bool ends_in_consonant(const std::string& word) {
    // A Hangul syllable takes three bytes in UTF-8, so the last three bytes of the word decide. A
    // shorter word, or one ending in something else, counts as ending in a vowel and gets 와 in
    // make_prompt.
    if (word.size() < 3) return false;
    const auto b0 = static_cast<unsigned char>(word[word.size() - 3]);
    const auto b1 = static_cast<unsigned char>(word[word.size() - 2]);
    const auto b2 = static_cast<unsigned char>(word[word.size() - 1]);
    // Only a lead byte 1110xxxx followed by two bytes 10xxxxxx is a three-byte character. A word
    // ending in Latin letters or digits stops here.
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
    // Joins the 4, 6 and 6 payload bits: EC A0 95, the bytes of 정, give 0xC815.
    const unsigned code = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    if (code < 0xAC00 || code > 0xD7A3) return false;
    // Unicode lays the syllables out in runs of 28, the first of each run having no closing
    // consonant. 정 is 7189 past 0xAC00, remainder 21, so 걱정 takes 과; 무 is 3892 past it, remainder
    // 0, so 나무 takes 와.
    return (code - 0xAC00) % 28 != 0;
}

}  // namespace

std::vector<Item> parse_items(std::string_view text) {
    const TsvTable table = parse_tsv(text);
    const std::size_t level = table.column(COLUMN_LEVEL);
    const std::size_t field = table.column(COLUMN_FIELD);
    const std::size_t prompt = table.column(COLUMN_PROMPT);
    const std::size_t answer = table.column(COLUMN_ANSWER);
    const std::size_t same = table.column(COLUMN_SAME_FIELD);
    const std::size_t other = table.column(COLUMN_OTHER_FIELD);

    std::vector<Item> parsed;
    parsed.reserve(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        Item item;
        // Set before the other fields, because the error messages below name this line.
        item.line = table.line_numbers[r];
        item.level = parse_level(row[level], item.line);
        item.field = row[field];
        item.prompt = row[prompt];
        item.answer = row[answer];
        if (item.prompt.empty() || item.answer.empty()) fail("items.tsv", item.line, "the word or its answer is empty");
        item.same_field = list_field(row[same]);
        item.other_field = list_field(row[other]);
        parsed.push_back(std::move(item));
    }
    return parsed;
}

std::vector<Relation> parse_relations(std::string_view text) {
    const TsvTable table = parse_tsv(text);
    const std::size_t word = table.column(COLUMN_WORD);
    const std::size_t similar = table.column(COLUMN_SIMILAR);
    const std::size_t opposite = table.column(COLUMN_OPPOSITE);

    std::vector<Relation> parsed;
    parsed.reserve(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        Relation relation;
        relation.line = table.line_numbers[r];
        relation.word = row[word];
        // Only the word is required; either list may be empty.
        if (relation.word.empty()) fail("relations.tsv", relation.line, "the word is empty");
        relation.similar = list_field(row[similar]);
        relation.opposite = list_field(row[opposite]);
        parsed.push_back(std::move(relation));
    }
    return parsed;
}

const std::vector<Item>& items() {
    // Parsed at the first call and never changed after, so the Item pointers kept in pools, asked_
    // and the history stay valid. If parsing throws, the table stays unset and the next call tries
    // again.
    static const std::vector<Item> table = parse_items(content_table(SYNONYM_ITEMS_TSV, "synonym_items.tsv"));
    return table;
}

const std::vector<Relation>& relations() {
    static const std::vector<Relation> table = parse_relations(SYNONYM_RELATIONS_TSV);
    return table;
}

LevelConfig get_level_config(int level_index) { return LevelConfig{level_index >= 6}; }

std::vector<const Item*> level_pool(const std::vector<Item>& table, int level_index) {
    // The pointers lead into `table`, which must therefore neither move nor change while the pool
    // or anything drawn from it is in use.
    std::vector<const Item*> pool;
    for (const Item& item : table)
        if (item.level == level_index) pool.push_back(&item);
    return pool;
}

std::string make_prompt(const std::string& word) {
    return "'" + word + "'" + (ends_in_consonant(word) ? "과" : "와") + " 뜻이 비슷한 말은 무엇일까요?";
}

Trial build_trial(const Item& item, const LevelConfig& config, std::mt19937_64& rng) {
    // Copies, because the shuffles reorder the lists and the item itself must stay as it is.
    std::vector<std::string> named = config.same_field ? item.same_field : item.other_field;
    std::shuffle(named.begin(), named.end(), rng);
    std::vector<std::string> reserve = config.same_field ? item.other_field : item.same_field;
    // Shuffled even when the named list fills the question by itself; skipping it would change the
    // later draws of a seeded generator.
    std::shuffle(reserve.begin(), reserve.end(), rng);

    // The answer goes in first, so it cannot be crowded out, and a wrong answer equal to it is
    // dropped as a duplicate below.
    std::vector<std::string> options{item.answer};
    for (const std::vector<std::string>* source : {&named, &reserve})
        for (const std::string& word : *source) {
            // Leaves the inner loop only; once the options are full, the second list stops here at
            // its first word. With two usable words in the named list, the options stand at three
            // and the reserve adds one. If both lists run out, the question has fewer options.
            if (options.size() >= static_cast<std::size_t>(OPTION_COUNT)) break;
            if (word != item.prompt && std::find(options.begin(), options.end(), word) == options.end())
                options.push_back(word);
        }
    std::shuffle(options.begin(), options.end(), rng);

    Trial trial;
    trial.prompt = make_prompt(item.prompt);
    trial.answer = item.answer;
    trial.options = std::move(options);
    // The shuffle has moved the answer, so its place is looked up again. It is there exactly once,
    // because the options began with it and duplicates were refused.
    const auto found = std::find(trial.options.begin(), trial.options.end(), trial.answer);
    trial.correct_index = static_cast<int>(found - trial.options.begin());
    return trial;
}

AskedHistory& process_history() {
    static AskedHistory history;
    return history;
}

LevelManager::LevelManager() : LevelManager(items(), process_rng(), process_history()) {}

// Members are initialised in the order the class declares them, so own_history_ must stay declared
// before history_, which refers to what it points to.
LevelManager::LevelManager(std::mt19937_64& rng)
    : TrialDeck(TOTAL_LEVELS), table_(items()), rng_(rng), own_history_(std::make_unique<AskedHistory>()), history_(*own_history_) {}

// own_history_ stays null here, since the history belongs to the caller.
LevelManager::LevelManager(const std::vector<Item>& table, std::mt19937_64& rng, AskedHistory& history)
    : TrialDeck(TOTAL_LEVELS), table_(table), rng_(rng), history_(history) {}

std::vector<Trial> LevelManager::make_trials(int level_index) {
    // The items the level did not ask last time come first; only a pool
    // smaller than two games' worth reaches back into those.
    const std::vector<const Item*> pool = level_pool(table_, level_index);
    // A reference into the map, written back below. The first time a level is dealt, [] creates an
    // empty list, so the whole pool counts as fresh.
    std::vector<const Item*>& last = history_.last_asked[level_index];
    std::vector<const Item*> fresh;
    std::vector<const Item*> repeated;
    // Items are compared by address, so a history only recognises items of the very table it was
    // filled from.
    for (const Item* item : pool)
        (std::find(last.begin(), last.end(), item) == last.end() ? fresh : repeated).push_back(item);

    // With six questions, a pool of ten and six asked last time, four items are fresh: the first
    // draw takes those four, the second takes two of the six repeated ones.
    const auto wanted = static_cast<std::size_t>(TRIALS_PER_LEVEL);
    asked_.clear();
    for (std::size_t position : draw_without_replacement(fresh.size(), wanted, rng_))
        asked_.push_back(fresh[position]);
    for (std::size_t position : draw_without_replacement(repeated.size(), wanted - asked_.size(), rng_))
        asked_.push_back(repeated[position]);
    // Replaces the old list instead of adding to it, so an item is held back for one game only.
    last = asked_;

    const LevelConfig config = get_level_config(level_index);
    std::vector<Trial> trials;
    trials.reserve(asked_.size());
    // Built in the order of asked_, which is what lets asked() and trials() be read side by side.
    for (const Item* item : asked_) trials.push_back(build_trial(*item, config, rng_));
    return trials;
}

}  // namespace larnivo::synonym
