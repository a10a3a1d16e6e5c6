/*
 * Turns exceptions from the game into a message and an exit status: the three steps share failed_,
 * which is never cleared once set, so quit() gives 1 even when the shutdown itself goes well.
 */
#include "app_loop.h"

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "platform.h"

namespace larnivo {

bool AppLoop::init(const Factory& make, const std::string& page_bundle) {
    try {
        game_ = make();
        // If this throws, game_ is already set, so quit() still closes its session and destroys
        // it.
        attach_page(*game_, page_bundle);
        return true;
    } catch (const std::exception& e) {
        report_startup_failure(e.what());
    }
    failed_ = true;
    return false;
}

bool AppLoop::iterate() {
    if (!game_ || quit_done_) return false;
    try {
        return game_->iterate();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Larnivo: %s\n", e.what());
        failed_ = true;
        return false;
    }
}

int AppLoop::quit() {
    if (quit_done_) return failed_ ? 1 : 0;
    quit_done_ = true;
    if (game_) {
        // An exception here must not skip the teardown below; it only turns the exit status into
        // 1.
        try {
            game_->finish_open_session();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Larnivo: could not close the session: %s\n", e.what());
            failed_ = true;
        }
    }
    game_.reset();  // the window goes before the media library
    finish_ui_fonts_ahead();
    SDL_Quit();
    return failed_ ? 1 : 0;
}

}  // namespace larnivo
