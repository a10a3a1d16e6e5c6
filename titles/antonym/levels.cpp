// Trial generation and the level manager of the antonym title.
#include "levels.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>

namespace larnivo {

namespace {

const std::string kPromptBefore = "'";
const std::string kPromptAfter = "' 의 반대말은 무엇일까요?";

// For "크다" this gives "'크다' 의 반대말은 무엇일까요?".
std::string make_prompt(const std::string& shown) { return kPromptBefore + shown + kPromptAfter; }

template <std::size_t N>
std::vector<std::string> to_strings(const std::array<const char*, N>& words) {
    return std::vector<std::string>(words.begin(), words.end());
}

}  // namespace

// The bounds are inclusive and tested in rising order, so the first match decides: index 12 fails
// the tests for 5 and 11, then passes the one for 16. A negative index would get the easiest
// settings.
LevelConfig get_level_config(int level_index) {
    if (level_index <= 5) return LevelConfig{false, false, false};
    if (level_index <= 11) return LevelConfig{false, true, false};
    if (level_index <= 16) return LevelConfig{true, true, false};
    return LevelConfig{true, true, true};
}

// The pointers refer to the constant tables, so they stay valid after the returned vector is gone.
// The pool holds 30 entries, or 50 with the abstract pairs.
std::vector<const WordEntry*> level_pool(const LevelConfig& config) {
    std::vector<const WordEntry*> pool;
    for (const WordEntry& entry : CONCRETE) pool.push_back(&entry);
    if (config.abstract)
        for (const WordEntry& entry : ABSTRACT) pool.push_back(&entry);
    return pool;
}

std::vector<std::string> swap_answer(const std::vector<std::string>& options, const std::string& old_answer,
                                      const std::string& new_answer) {
    std::vector<std::string> swapped = options;
    std::replace(swapped.begin(), swapped.end(), old_answer, new_answer);
    return swapped;
}

Trial build_trial(const WordEntry& entry, const LevelConfig& config, std::mt19937_64& rng) {
    // With the correct answer taking one of four places, three wrong ones are needed: `far`
    // supplies exactly three, while `near` has four, so the shuffle decides which one is left out.
    std::vector<std::string> pool = config.same_field ? to_strings(entry.near) : to_strings(entry.far);
    std::shuffle(pool.begin(), pool.end(), rng);

    // The answer goes in first so that the limit on options can never cut it off.
    std::vector<std::string> options{entry.opposite};
    for (std::size_t i = 0; i < pool.size() && options.size() < static_cast<std::size_t>(OPTION_COUNT); ++i)
        options.push_back(pool[i]);

    // Shuffled even when the pool already filled the options, so the number
    // of draws per question does not depend on the entry.
    std::vector<std::string> reserve = config.same_field ? to_strings(entry.far) : to_strings(entry.near);
    std::shuffle(reserve.begin(), reserve.end(), rng);
    // Tops up the options only if the pool left them short, skipping words already present so that
    // no option appears twice.
    for (const std::string& word : reserve) {
        if (options.size() >= static_cast<std::size_t>(OPTION_COUNT)) break;
        if (std::find(options.begin(), options.end(), word) == options.end()) options.push_back(word);
    }

    // Without this shuffle the answer would stay in the first place.
    std::shuffle(options.begin(), options.end(), rng);

    Trial trial;
    // For the pair 크다/작다, the reverse form shows 작다 and puts 크다 in the place 작다 held among the
    // options, so the shown word is not offered as a choice.
    if (config.reverse) {
        trial.prompt = make_prompt(entry.opposite);
        trial.answer = entry.word;
        trial.options = swap_answer(options, entry.opposite, entry.word);
    } else {
        trial.prompt = make_prompt(entry.word);
        trial.answer = entry.opposite;
        trial.options = std::move(options);
    }
    const auto found = std::find(trial.options.begin(), trial.options.end(), trial.answer);
    trial.correct_index = found == trial.options.end() ? 0 : static_cast<int>(found - trial.options.begin());
    return trial;
}

LevelManager::LevelManager() : LevelManager(process_rng()) {}

LevelManager::LevelManager(std::mt19937_64& rng) : TrialDeck(TOTAL_LEVELS), rng_(rng) {}

std::vector<Trial> LevelManager::make_trials(int level_index) {
    const LevelConfig config = get_level_config(level_index);
    const std::vector<const WordEntry*> pool = level_pool(config);
    // All positions are drawn before any question is built; changing that order changes the
    // questions a seeded generator yields.
    const std::vector<std::size_t> drawn =
        draw_without_replacement(pool.size(), static_cast<std::size_t>(TRIALS_PER_LEVEL), rng_);

    std::vector<Trial> trials;
    trials.reserve(drawn.size());
    for (std::size_t position : drawn) trials.push_back(build_trial(*pool[position], config, rng_));
    return trials;
}

}  // namespace larnivo
