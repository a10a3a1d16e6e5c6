// What the proverb title hands the program: its game, its banner, its page
// bundle and its frame rate.
#include "../../engine/title_entry.h"

#include <cstdio>
#include <memory>
#include <string>

#include "../../engine/platform.h"
#include "constants.h"
#include "game.h"
#include "language.h"

namespace larnivo::proverb {

namespace {

// Written with stdio: the program has no other use for iostreams.
void print_banner() {
    const std::string rule(60, '=');
    const std::string banner = rule + '\n' + GAME_TITLE + '\n' + GAME_SUBTITLE + '\n' + rule + '\n' +
                               "현재 플랫폼: " + get_platform() + '\n';
    std::fputs(banner.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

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

}  // namespace larnivo::proverb
