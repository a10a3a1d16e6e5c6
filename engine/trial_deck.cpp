/*
 * Seeds the shared random generator, draws distinct random positions, and keeps the place and
 * score while a level is played. start_level must come first: until it has filled the trials,
 * get_current_trial gives null and check_answer gives false. From then on a caller checks an
 * answer and moves on with next_trial, while get_level_info turns the 0-based counters into the
 * 1-based numbers a player reads.
 */
#include "trial_deck.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>

namespace larnivo {

std::mt19937_64& process_rng() {
    static std::mt19937_64 rng = [] {
        std::random_device device;
        const auto ticks =
            static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        // random_device may be deterministic on some platforms; the clock makes
        // each run differ even then.
        std::seed_seq seed{device(), device(), device(), device(), static_cast<unsigned>(ticks),
                           static_cast<unsigned>(ticks >> 32)};
        return std::mt19937_64(seed);
    }();
    return rng;
}

// Step i swaps in a random one of the positions not yet taken: with n = 5 and count = 2 it picks
// from 0..4, then from 1..4. With n = 0 the loop does not run, so n - 1 cannot wrap round.
std::vector<std::size_t> draw_without_replacement(std::size_t n, std::size_t count, std::mt19937_64& rng) {
    std::vector<std::size_t> positions(n);
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    count = std::min(count, n);
    for (std::size_t i = 0; i < count; ++i) {
        std::uniform_int_distribution<std::size_t> pick(i, n - 1);
        std::swap(positions[i], positions[pick(rng)]);
    }
    positions.resize(count);
    return positions;
}

void TrialDeck::start_level(int level_index) {
    current_level_ = level_index;
    current_trial_index_ = 0;
    score_ = 0;
    trials_ = make_trials(level_index);
    current_trial_pos_ = trials_.empty() ? -1 : 0;
}

const Trial* TrialDeck::get_current_trial() const {
    if (current_trial_pos_ < 0) return nullptr;
    return &trials_[static_cast<std::size_t>(current_trial_pos_)];
}

bool TrialDeck::check_answer(int option_index) {
    const Trial* trial = get_current_trial();
    if (trial == nullptr || option_index != trial->correct_index) return false;
    ++score_;
    return true;
}

bool TrialDeck::next_trial() {
    ++current_trial_index_;
    if (current_trial_index_ < static_cast<int>(trials_.size())) {
        current_trial_pos_ = current_trial_index_;
        return true;
    }
    // Past the end the position stays on the last trial, so get_current_trial still returns that
    // one.
    return false;
}

LevelInfo TrialDeck::get_level_info() const {
    LevelInfo info;
    info.level = current_level_ + 1;
    info.question = current_trial_index_ + 1;
    info.total_questions = static_cast<int>(trials_.size());
    info.score = score_;
    return info;
}

}  // namespace larnivo
