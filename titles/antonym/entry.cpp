// What the antonym title hands the program: its game, its banner, its page
// bundle and its frame rate.
#include "../../engine/title_entry.h"

#include <memory>

#include "banner.h"
#include "constants.h"
#include "game.h"

namespace larnivo::antonym {

TitleProgram title_program() {
    TitleProgram program;
    program.make_game = [](EngineOptions options) -> std::unique_ptr<ChoiceGame> {
        return std::make_unique<Game>(std::move(options));
    };
    program.print_banner = print_banner;
    program.page_bundle = BUNDLE_ID;
    program.fps = FPS;
    return program;
}

}  // namespace larnivo::antonym
