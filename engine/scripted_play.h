// Plays a game through the flow's own inputs, as a player would: for the
// screenshot tool, the benchmarks and the tests, which reach every screen
// without writing a field of the flow.
#pragma once

#include "choice_engine.h"

namespace scripted_play {

// A clock for EngineOptions::ms_clock that moves on a second at every
// reading: a patient player, whose presses never fall within the bounce time.
std::function<std::uint64_t()> patient_clock();

// A press on the centre of the right option, or of the one after it; false
// when no question waits for an answer.
bool answer(ChoiceGame& game, bool right);
// Updates until the answer message's pause is over.
void finish_pause(ChoiceGame& game);
// Every question of the current level, the first `wrong_answers` answered
// wrongly, each pause waited out.
void play_level(ChoiceGame& game, int wrong_answers);
// A whole game from the menu with `wrong_answers` wrong answers in all,
// taken as early as possible; ends on the game-complete screen.
void play_game(ChoiceGame& game, int wrong_answers);

}  // namespace scripted_play
