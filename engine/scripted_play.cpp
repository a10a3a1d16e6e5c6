/*
 * Drives a ChoiceGame by sending it key and pointer presses and reading its state back through
 * fields(). play_game repeats play_level, which alternates answer and finish_pause while the state
 * is PLAYING. Progress is kept in the game itself, so each step looks at the state afresh.
 */
#include "scripted_play.h"

#include <memory>

namespace scripted_play {

// The count is shared, so copies of the returned function advance one clock; the first reading is
// 1000.
std::function<std::uint64_t()> patient_clock() {
    auto now = std::make_shared<std::uint64_t>(0);
    return [now] { return *now += 1000; };
}

bool answer(ChoiceGame& game, bool right) {
    const FlowState& s = game.fields();
    const Trial* trial = game.levels().get_current_trial();
    if (s.state != GAME_STATES::PLAYING || !trial || s.layout.options.empty()) return false;
    const int count = static_cast<int>(s.layout.options.size());
    // The remainder wraps past the last option: with four options and index 3 correct, the wrong
    // press goes to 0. A wrong press needs at least two options.
    const int index = right ? trial->correct_index : (trial->correct_index + 1) % count;
    const Rect& r = s.layout.options[index];
    Input press{InputKind::PointerPress};
    press.x = r.centerx();
    press.y = r.centery();
    return game.handle_input(press);
}

void finish_pause(ChoiceGame& game) {
    // The pause is a bounded number of frames; the bound keeps a broken
    // flow from looping for ever.
    for (int i = 0; i < 10000 && game.fields().state == GAME_STATES::FEEDBACK; ++i) game.update();
}

void play_level(ChoiceGame& game, int wrong_answers) {
    for (int q = 0; game.fields().state == GAME_STATES::PLAYING; ++q) {
        // A refused press ends the level here, since repeating it might never change the state.
        if (!answer(game, q >= wrong_answers)) return;
        finish_pause(game);
    }
}

void play_game(ChoiceGame& game, int wrong_answers) {
    if (game.fields().state == GAME_STATES::MENU) game.handle_input(Input{InputKind::KeyPress});
    int wrong_left = wrong_answers;
    while (game.fields().state == GAME_STATES::PLAYING) {
        const int questions = game.levels().get_level_info().total_questions;
        // Spends the wrong answers level by level: 7 over levels of 5 questions gives 5, then 2,
        // then 0.
        const int wrong_here = wrong_left < questions ? wrong_left : questions;
        play_level(game, wrong_here);
        wrong_left -= wrong_here;
        if (game.fields().state == GAME_STATES::LEVEL_COMPLETE) game.handle_input(Input{InputKind::KeyPress});
    }
}

}  // namespace scripted_play
