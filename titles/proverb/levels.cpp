// The proverb table's reading, trial generation and the level manager.
#include "levels.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "../../shared/content_table.h"
#include "../../shared/tsv_table.h"
#include "proverbs_tsv.h"

namespace larnivo::proverb {

namespace {

std::vector<std::string> list_field(const std::string& field) {
    if (field == "-") return {};
    return split_list(field);
}

[[noreturn]] void reject(int line, const std::string& why) {
    throw std::runtime_error("proverbs.tsv line " + std::to_string(line) + ": " + why);
}

// An empty field leaves 0 and fails the final range check. Leading zeros are accepted, so "007" is
// 7.
int parse_level(const std::string& field, int line) {
    int level = 0;
    for (char c : field) {
        // Testing the level before it grows keeps a long run of digits from overflowing: "215"
        // stops at the 5 because 21 is already above 20, and the largest value ever reached is
        // 209.
        if (c < '0' || c > '9' || level > TOTAL_LEVELS) reject(line, "the level must be a number from 1 to 20");
        level = level * 10 + (c - '0');
    }
    if (level < 1 || level > TOTAL_LEVELS) reject(line, "the level must be a number from 1 to 20");
    return level;
}

}  // namespace

// The first bad row throws, so a caller gets either the whole table or nothing.
std::vector<ProverbItem> parse_proverbs(std::string_view text) {
    const TsvTable table = parse_tsv(text);
    const std::size_t level_column = table.column("level");
    const std::size_t category_column = table.column("category");
    const std::size_t proverb_column = table.column("proverb");
    const std::size_t answer_column = table.column("answer");
    const std::size_t same_column = table.column("same_category");
    const std::size_t other_column = table.column("other_category");
    const std::size_t also_column = table.column("also_right");
    const std::size_t meaning_column = table.column("meaning");

    std::vector<ProverbItem> items;
    items.reserve(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        ProverbItem item;
        item.line = table.line_numbers[r];
        item.level = parse_level(row[level_column], item.line);
        item.category = row[category_column];
        item.proverb = row[proverb_column];
        item.answer = row[answer_column];
        item.same_category = list_field(row[same_column]);
        item.other_category = list_field(row[other_column]);
        item.also_right = list_field(row[also_column]);
        item.meaning = row[meaning_column];

        const std::size_t first = item.proverb.find(BLANK_IN_TABLE);
        // The second search starts one byte after the first match, so it finds only another blank.
        if (first == std::string::npos || item.proverb.find(BLANK_IN_TABLE, first + 1) != std::string::npos)
            reject(item.line, "the proverb must hold the blank ( ? ) exactly once");
        if (item.answer.empty() || item.answer == "-") reject(item.line, "the answer is empty");
        // Rows count levels from 1 and the plan from 0, so level 6 is index 5, the last to use
        // other_category. Only the list the level draws from must be long enough; the other may be
        // short or empty. build_trial relies on this when it draws.
        const DistractorPool pool = get_level_config(item.level - 1).pool;
        if (distractors_from(item, pool).size() < static_cast<std::size_t>(OPTION_COUNT - 1))
            reject(item.line, std::string("its level needs at least three wrong answers in ") +
                                  (pool == DistractorPool::SameCategory ? "same_category" : "other_category"));
        items.push_back(std::move(item));
    }
    return items;
}

// Parsed once and kept until the program ends, so managers can hold references and row pointers
// into it. If parsing throws, the static stays unset and the next call tries again.
const std::vector<ProverbItem>& proverb_items() {
    static const std::vector<ProverbItem> items = parse_proverbs(content_table(PROVERBS_TSV, "proverbs.tsv"));
    return items;
}

LevelConfig get_level_config(int level_index) {
    return LevelConfig{level_index <= 5 ? DistractorPool::OtherCategory : DistractorPool::SameCategory};
}

const std::vector<std::string>& distractors_from(const ProverbItem& item, DistractorPool pool) {
    return pool == DistractorPool::SameCategory ? item.same_category : item.other_category;
}

// The pointers lead into `items`, which must outlive them and not be resized. Positions in this
// result are what AskedItems stores, so the order has to stay the same from game to game.
std::vector<const ProverbItem*> level_items(const std::vector<ProverbItem>& items, int level_index) {
    std::vector<const ProverbItem*> found;
    for (const ProverbItem& item : items)
        if (item.level == level_index + 1) found.push_back(&item);
    return found;
}

std::string shown_prompt(const std::string& proverb) {
    std::string shown = proverb;
    const std::size_t at = shown.find(BLANK_IN_TABLE);
    if (at != std::string::npos) shown.replace(at, BLANK_IN_TABLE.size(), BLANK_SHOWN);
    return shown;
}

// The pool named by `config` must hold at least OPTION_COUNT - 1 entries, which parse_proverbs
// checks for the row's own level.
Trial build_trial(const ProverbItem& item, const LevelConfig& config, std::mt19937_64& rng) {
    const std::vector<std::string>& pool = distractors_from(item, config.pool);
    const std::vector<std::size_t> drawn =
        draw_without_replacement(pool.size(), static_cast<std::size_t>(OPTION_COUNT - 1), rng);

    Trial trial;
    trial.prompt = shown_prompt(item.proverb);
    trial.answer = item.answer;
    trial.options.push_back(item.answer);
    for (std::size_t position : drawn) trial.options.push_back(pool[position]);
    std::shuffle(trial.options.begin(), trial.options.end(), rng);
    // The shuffle moves the answer away from slot 0, so its new place is looked up by its text.
    const auto found = std::find(trial.options.begin(), trial.options.end(), trial.answer);
    trial.correct_index = static_cast<int>(found - trial.options.begin());
    return trial;
}

// With 8 items, 6 wanted and 0 to 5 asked before, the result holds 6 and 7 plus four of the old
// ones. A pool smaller than `count` yields all its items and no duplicates.
std::vector<std::size_t> choose_items(std::size_t pool_size, std::size_t count,
                                      const std::vector<std::size_t>& asked_before, std::mt19937_64& rng) {
    std::vector<std::size_t> fresh;
    std::vector<std::size_t> repeated;
    for (std::size_t i = 0; i < pool_size; ++i) {
        const bool asked = std::find(asked_before.begin(), asked_before.end(), i) != asked_before.end();
        (asked ? repeated : fresh).push_back(i);
    }
    // Each group is shuffled before the cut at `count`; otherwise the items early in the table
    // would be picked every time.
    std::shuffle(fresh.begin(), fresh.end(), rng);
    std::shuffle(repeated.begin(), repeated.end(), rng);

    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < fresh.size() && chosen.size() < count; ++i) chosen.push_back(fresh[i]);
    for (std::size_t i = 0; i < repeated.size() && chosen.size() < count; ++i) chosen.push_back(repeated[i]);
    // The fresh ones would otherwise always come first in the level.
    std::shuffle(chosen.begin(), chosen.end(), rng);
    return chosen;
}

// A level not yet asked gives a shared empty list, so the caller can treat all its items as fresh.
// The lookup adds no entry to the map.
const std::vector<std::size_t>& AskedItems::last(int level_index) const {
    static const std::vector<std::size_t> none;
    const auto found = last_.find(level_index);
    return found == last_.end() ? none : found->second;
}

// Replaces the earlier list instead of adding to it, so only the latest deal counts. In a level of
// 12 items, a third game can ask the first game's six again.
void AskedItems::remember(int level_index, std::vector<std::size_t> positions) {
    last_[level_index] = std::move(positions);
}

AskedItems& process_asked_items() {
    static AskedItems asked;
    return asked;
}

LevelManager::LevelManager() : LevelManager(process_rng(), process_asked_items()) {}

LevelManager::LevelManager(std::mt19937_64& rng, AskedItems& asked)
    : LevelManager(rng, asked, proverb_items()) {}

// The generator, the memory and the table are held by reference, so all three must outlive the
// manager.
LevelManager::LevelManager(std::mt19937_64& rng, AskedItems& asked, const std::vector<ProverbItem>& items)
    : TrialDeck(TOTAL_LEVELS), rng_(rng), memory_(asked), items_(items) {}

// Positions chosen from the level's pool become both the row pointers in asked_items_ and the
// trials, filled in the same loop so that their indexes match.
std::vector<Trial> LevelManager::make_trials(int level_index) {
    const LevelConfig config = get_level_config(level_index);
    const std::vector<const ProverbItem*> pool = level_items(items_, level_index);
    const std::vector<std::size_t> chosen = choose_items(
        pool.size(), static_cast<std::size_t>(TRIALS_PER_LEVEL), memory_.last(level_index), rng_);
    // Stored only after choose_items has finished reading the old list, which this call
    // overwrites. The level counts as asked once it is dealt, even if the player leaves before
    // answering.
    memory_.remember(level_index, chosen);

    std::vector<Trial> trials;
    asked_items_.clear();
    trials.reserve(chosen.size());
    for (std::size_t position : chosen) {
        asked_items_.push_back(pool[position]);
        trials.push_back(build_trial(*pool[position], config, rng_));
    }
    return trials;
}

}  // namespace larnivo::proverb
