// The seam between the engine's program entries and a title. The entries
// (main_desktop.cpp, main_web.cpp) are the engine's; a title supplies this
// one function, defined in its own folder, and nothing else: a second title
// is a new folder that defines it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "choice_engine.h"

namespace larnivo {

struct TitleProgram {
    // The title's game, made with the entry's options.
    std::function<std::unique_ptr<ChoiceGame>(EngineOptions)> make_game;
    // Printed on standard output at start-up; may be empty.
    std::function<void()> print_banner;
    // The title's set of games, as the browser page knows it.
    std::string page_bundle;
    // Frames per second of the game's loop.
    int fps = 60;
};

// Defined by the title.
TitleProgram title_program();

}  // namespace larnivo
