// The desktop entry: the banner, then the game of the remembered title (its
// loop at the program's frame rate).
#include <memory>

#include "app_loop.h"
#include "frame_pacing.h"
#include "title_entry.h"

using namespace larnivo;

int main(int, char**) {
    const TitleProgram title = title_program();
    if (title.print_banner) title.print_banner();
    AppLoop app;
    // The menu's texts are rendered while the window opens.
    EngineOptions options;
    options.render_first_menu_ahead = true;
    if (app.init([&] { return make_game_of_titles(title.titles, options); }, title.page_bundle)) {
        FrameClock clock;
        while (app.iterate()) clock.tick(title.fps);
    }
    return app.quit();
}
