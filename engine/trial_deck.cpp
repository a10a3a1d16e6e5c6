#include "trial_deck.h"

namespace larnivo {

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
