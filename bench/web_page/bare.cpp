// The bare SDL canvas build that the browser build's start-up is measured
// against: the same libraries and link options as the game, a 1440x900
// window surface filled with the background colour and presented, frames run
// by emscripten_set_main_loop, and nothing else (no fonts, no game). After
// its first presented frame it records the time since navigation in
// window.__bareFirstFrameMs.
#include <SDL.h>
#include <emscripten.h>

namespace {

SDL_Window* window = nullptr;
bool first = true;

void frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 247, 250, 252));
    SDL_UpdateWindowSurface(window);
    if (first) {
        first = false;
        EM_ASM({ window.__bareFirstFrameMs = performance.now(); });
    }
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1440, 900, 0);
    if (!window) return 1;
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
