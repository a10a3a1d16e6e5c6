// The browser entry: the title's banner, its game with the page attached,
// and a frame loop driven by the browser, which gets control back after
// every frame.
//
// The page reaches the game through two exported functions:
//   larnivo_page_closing()      the tab is being closed or reloaded: an open
//                               session is finished as "stopped" now, so its
//                               row is in the session file before the page
//                               saves that file;
//   larnivo_session_log_path()  the current title's session file in the
//                               module's in-memory file system.
// Every row is appended by a step that also changes the state shown on the
// page (game complete, back to the menu), so a page that saves the session
// file whenever setState brings a new state misses none; the closing call
// covers the one row that is written as the page goes away.
#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "app_loop.h"
#include "frame_pacing.h"
#include "title_entry.h"

using namespace larnivo;

namespace {

// Where the session log lives in the module's file system.
const char* const WEB_SESSION_LOG_DIR = "/session_logs";

// The program's state between frames. The entry's stack is gone once the
// browser drives the loop, so it lives on the heap for the page's lifetime.
struct WebRun {
    TitleProgram title = title_program();
    AppLoop app;
    FramePacer pacer{title.fps};
};

WebRun* web_run = nullptr;

// One browser callback. Callbacks come once per display refresh; the pacer
// skips those that come sooner than one frame of the title's rate after the
// last frame, which is the wait on the frame clock.
void frame() {
    if (!web_run->pacer.should_run(emscripten_get_now())) return;
    if (web_run->app.iterate()) return;
    emscripten_cancel_main_loop();
    web_run->app.quit();
}

}  // namespace

int main(int, char**) {
    web_run = new WebRun();
    const TitleProgram& title = web_run->title;
    if (title.print_banner) title.print_banner();
    const bool started = web_run->app.init(
        [&] {
            EngineOptions options;
            options.log_dir = WEB_SESSION_LOG_DIR;
            return make_game_of_titles(title.titles, options);
        },
        title.page_bundle);
    if (!started) return web_run->app.quit();
    // Frame rate 0: the browser's display refresh drives the callback; with
    // simulate_infinite_loop the entry does not return here, and the final
    // steps run in the frame that ends the loop.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void larnivo_page_closing() {
    if (!web_run || !web_run->app.game()) return;
    try {
        web_run->app.game()->finish_open_session();
    } catch (const std::exception&) {
        // The page is going away; nothing more can be done.
    }
}

EMSCRIPTEN_KEEPALIVE const char* larnivo_session_log_path() {
    static std::string path;
    if (web_run && web_run->app.game()) path = web_run->app.game()->session_log().log_path();
    return path.c_str();
}

}  // extern "C"
