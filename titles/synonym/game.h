// Game: the synonym title on the quiz engine. It names its caption, its
// session key and its button columns, and hands the engine its content.
#pragma once

#include <memory>

#include "../../engine/choice_engine.h"

namespace larnivo::synonym {

class Game : public ChoiceGame {
public:
    static TitleSettings title_settings();  // caption, session key, columns

    explicit Game(EngineOptions options = {});
    // A game at another screen size than the one chosen at start-up (tests,
    // the screenshot tool).
    Game(TitleConstants constants, EngineOptions options);
    // The same with other questions than the title's (tests).
    Game(TitleConstants constants, EngineOptions options, std::unique_ptr<LevelSource> levels);
};

}  // namespace larnivo::synonym
