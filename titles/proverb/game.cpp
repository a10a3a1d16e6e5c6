/*
 * Ties the proverb questions and texts to the shared ChoiceGame: each shorter constructor fills in
 * one default and delegates, until the last hands everything to the base class.
 */
#include "game.h"

#include <memory>

#include "constants.h"
#include "language.h"
#include "levels.h"

namespace larnivo::proverb {

TitleSettings Game::title_settings() {
    TitleSettings s;
    s.caption = "Larnivo";
    s.session_name = SESSION_KEY;
    s.option_columns = 2;
    return s;
}

Game::Game(EngineOptions options) : Game(title_constants(), std::move(options)) {}

Game::Game(TitleConstants constants, EngineOptions options)
    : Game(constants, std::move(options), std::make_unique<LevelManager>()) {}

// title_settings() needs no Game object, so it can be called before the base exists.
Game::Game(TitleConstants constants, EngineOptions options, std::unique_ptr<LevelSource> levels)
    : ChoiceGame(title_settings(), constants, std::move(levels), std::make_unique<LanguageManager>(),
                 std::move(options)) {}

}  // namespace larnivo::proverb
