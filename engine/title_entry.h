// The seam between the engine's program entries and the titles. The entries
// (main_desktop.cpp, main_web.cpp) are the engine's; each title describes
// itself in its own folder (larnivo::<id>::title_descriptor()), and the list
// of the titles (titles/titles.cpp) defines title_program() below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "choice_engine.h"
#include "title_list.h"

namespace larnivo {

struct TitleProgram {
    // The titles, in the order the player sees them, and their shared texts.
    TitleList titles;
    // Printed on standard output at start-up; may be empty.
    std::function<void()> print_banner;
    // The program's set of games, as the browser page knows it.
    std::string page_bundle;
    // Frames per second of the game's loop.
    int fps = 60;
};

// Defined by the list of the titles.
TitleProgram title_program();

// The game a run starts with: the title the device remembers (the `title`
// key of DeviceSettings, in the folder of the session files), or the first
// listed when none or an unknown one is remembered. The game keeps the list,
// switches among its titles at the menu, keeps every title's session file
// in that same folder and remembers each choice there.
std::unique_ptr<ChoiceGame> make_game_of_titles(const TitleList& titles, EngineOptions options);

// The settings file of a run with these options and titles: in the folder
// of the first title's session file.
std::string device_settings_path(const TitleList& titles, const EngineOptions& options);

}  // namespace larnivo
