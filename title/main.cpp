// The desktop entry: banner, then the game's loop at the title's frame rate.
#include <cstdio>
#include <memory>

#include "../engine/app_loop.h"
#include "../engine/frame_pacing.h"
#include "banner.h"
#include "constants.h"
#include "game.h"

using namespace larnivo;

int main(int, char**) {
    print_banner();
    AppLoop app;
    if (app.init([] { return std::make_unique<Game>(); }, BUNDLE_ID)) {
        FrameClock clock;
        while (app.iterate()) clock.tick(FPS);
    }
    return app.quit();
}
