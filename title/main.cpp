// Entry point: banner, controller, frame loop, and the final steps that run
// however the loop ended.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "../engine/platform_utils.h"
#include "constants.h"
#include "game.h"
#include "language.h"

// Written with stdio: the program has no other use for iostreams, whose
// locale set-up would add some 100 kB of resident code.
void print_banner() {
    const std::string rule(60, '=');
    const std::string banner = rule + '\n' + GAME_TITLE + '\n' + GAME_SUBTITLE + '\n' + rule + '\n' +
                               "현재 플랫폼: " + get_platform() + '\n';
    std::fputs(banner.c_str(), stdout);
    std::fflush(stdout);
}

#ifdef __EMSCRIPTEN__
int run_web();
#endif

int main(int, char**) {
#ifdef __EMSCRIPTEN__
    return run_web();
#else
    print_banner();
    std::unique_ptr<Game> game;
    int status = 0;
    try {
        game = std::make_unique<Game>();
        game->run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Larnivo: %s\n", e.what());
        status = 1;
    }
    // Final steps: an open session is recorded as stopped, whatever ended the loop.
    if (game) {
        try {
            game->_finish_session("stopped");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Larnivo: could not close the session: %s\n", e.what());
            status = 1;
        }
    }
    game.reset();
    SDL_Quit();
    return status;
#endif
}
