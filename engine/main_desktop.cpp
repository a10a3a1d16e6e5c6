// The desktop entry: the title's banner, then its game's loop at the title's
// frame rate.
#include <memory>

#include "app_loop.h"
#include "frame_pacing.h"
#include "title_entry.h"

using namespace larnivo;

int main(int, char**) {
    const TitleProgram title = title_program();
    if (title.print_banner) title.print_banner();
    AppLoop app;
    if (app.init([&] { return title.make_game(EngineOptions{}); }, title.page_bundle)) {
        FrameClock clock;
        while (app.iterate()) clock.tick(title.fps);
    }
    return app.quit();
}
