// TrialDeck: the part of a title's LevelSource that is the same for every
// title: the questions of the level being played, which one is asked, the
// level's score, and the level count. A title says only how a level's
// questions are made (make_trials).
#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "title_contract.h"

namespace larnivo {

// The one random generator of the process, seeded once on first use from a
// source that differs from run to run; every title draws from it.
std::mt19937_64& process_rng();

// The first `count` positions of a uniformly random ordering of 0..n-1 (a
// partial Fisher-Yates shuffle): every ordered choice is equally likely.
std::vector<std::size_t> draw_without_replacement(std::size_t n, std::size_t count, std::mt19937_64& rng);

class TrialDeck : public LevelSource {
public:
    explicit TrialDeck(int total_levels) : total_levels_(total_levels) {}

    // Resets the place and the score, then asks make_trials for the level's
    // questions; the first becomes current.
    void start_level(int level_index) final;
    const Trial* get_current_trial() const final;
    bool check_answer(int option_index) final;
    bool next_trial() final;
    bool is_last_level() const final { return current_level_ >= total_levels_ - 1; }
    void next_level() final { ++current_level_; }
    LevelInfo get_level_info() const final;
    int current_level() const final { return current_level_; }

    int current_trial_index() const { return current_trial_index_; }
    int score() const { return score_; }
    const std::vector<Trial>& trials() const { return trials_; }

protected:
    // The questions of level `level_index` (0-based), in the order asked.
    virtual std::vector<Trial> make_trials(int level_index) = 0;

private:
    int total_levels_;
    int current_level_ = 0;
    int current_trial_index_ = 0;
    int score_ = 0;
    std::vector<Trial> trials_;
    // Position in trials_ of the trial being asked; -1 before the first level.
    int current_trial_pos_ = -1;
};

}  // namespace larnivo
