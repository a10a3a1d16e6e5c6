// Entry point: banner, controller, frame loop, and the final steps that run
// however the loop ended.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "../engine/platform_utils.h"
#include "constants.h"
#include "game.h"
#include "language.h"

void print_banner() {
    const std::string rule(60, '=');
    std::cout << rule << '\n'
              << GAME_TITLE << '\n'
              << GAME_SUBTITLE << '\n'
              << rule << '\n'
              << "현재 플랫폼: " << get_platform() << '\n'
              << std::flush;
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
        std::cerr << "Larnivo: " << e.what() << std::endl;
        status = 1;
    }
    // Final steps: an open session is recorded as stopped, whatever ended the loop.
    if (game) {
        try {
            game->_finish_session("stopped");
        } catch (const std::exception& e) {
            std::cerr << "Larnivo: could not close the session: " << e.what() << std::endl;
            status = 1;
        }
    }
    game.reset();
    SDL_Quit();
    return status;
#endif
}
