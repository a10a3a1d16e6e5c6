// The seam between the engine's program entries and the titles. The entries
// (main_desktop.cpp, main_web.cpp) are the engine's; each title defines
// larnivo::<id>::title_program() in its own folder, and the list of the
// titles (titles/titles.cpp) defines title_program() below.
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

// Defined by the list of the titles.
TitleProgram title_program();

}  // namespace larnivo
