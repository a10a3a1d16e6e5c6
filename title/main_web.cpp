// The browser entry: banner, controller with the page overlay, and a frame
// loop driven by the browser, which gets control back after every frame.
//
// The page reaches the game through two exported functions:
//   larnivo_page_closing()      the tab is being closed or reloaded: an open
//                               session is finished as "stopped" now, so its
//                               row is in the session file before the page
//                               saves that file;
//   larnivo_session_log_path()  the session file in the module's in-memory
//                               file system: session_file_name() of the
//                               game's key in WEB_SESSION_LOG_DIR below.
// Every row is appended by a step that also changes the state shown on the
// page (game complete, back to the menu), so a page that saves the session
// file whenever setState brings a new state misses none; the closing call
// covers the one row that is written as the page goes away.
#include <SDL.h>
#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "../engine/web_dom_overlay.h"
#include "../shared/session_row.h"
#include "constants.h"
#include "game.h"

// The desktop entry's banner (title/main.cpp), printed the same way here.
void print_banner();

namespace {

// Where the session log lives in the module's file system.
const char* const WEB_SESSION_LOG_DIR = "/session_logs";
const char* const BUNDLE_ID = "mirdal_59";

// The program's state between frames. The entry's stack is gone once the
// browser drives the loop, so it lives on the heap for the page's lifetime.
struct WebRun {
    std::unique_ptr<Game> game;
    FramePacer pacer{FPS};
    bool finished = false;
};

WebRun* web_run = nullptr;

// The entry's final steps, once: an open session closed as stopped, the
// controller gone, the media library shut down.
void final_steps() {
    if (!web_run || web_run->finished) return;
    web_run->finished = true;
    if (web_run->game) {
        try {
            web_run->game->_finish_session("stopped");
        } catch (const std::exception&) {
            // Shutting down goes on regardless.
        }
    }
    web_run->game.reset();
    SDL_Quit();
}

// One browser callback. Callbacks come once per display refresh; the pacer
// skips those that come sooner than a 60th of a second after the last frame,
// which is the wait on the frame clock.
void frame() {
    if (!web_run || web_run->finished || !web_run->game) return;
    if (!web_run->pacer.should_run(emscripten_get_now())) return;
    try {
        Game& game = *web_run->game;
        const bool running = game.handle_events();
        game.update();  // the page action first, then the feedback countdown
        game.draw();    // the canvas, then the payload for the page
        if (!running) {
            emscripten_cancel_main_loop();
            final_steps();
        }
    } catch (...) {
        emscripten_cancel_main_loop();
        final_steps();
        throw;
    }
}

}  // namespace

int run_web() {
    print_banner();
    web_run = new WebRun();
    try {
        EngineOptions options;
        options.log_dir = WEB_SESSION_LOG_DIR;
        web_run->game = std::make_unique<Game>(options);
        apply_web_dom_overlay(*web_run->game, BUNDLE_ID);
    } catch (...) {
        final_steps();
        throw;
    }
    // Frame rate 0: the browser's display refresh drives the callback; with
    // simulate_infinite_loop the entry does not return here, and the final
    // steps run in the frame that ends the loop.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void larnivo_page_closing() {
    if (!web_run || !web_run->game) return;
    try {
        web_run->game->_finish_session("stopped");
    } catch (const std::exception&) {
        // The page is going away; nothing more can be done.
    }
}

EMSCRIPTEN_KEEPALIVE const char* larnivo_session_log_path() {
    static std::string path =
        std::string(WEB_SESSION_LOG_DIR) + "/" + session_file_name(Game::title_settings().session_name);
    if (web_run && web_run->game) path = web_run->game->session_logger->log_path();
    return path.c_str();
}

}  // extern "C"
