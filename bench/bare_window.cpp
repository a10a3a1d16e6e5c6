// The reference for launch time, memory and idle CPU: a bare SDL program
// that opens a window of the game's size, fills and presents its surface
// once, then keeps the window open at 60 frames per second until it is
// asked to quit. No font, no text, nothing else.
// Usage: bare_window
#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("bare_window: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1440, 900,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        SDL_Log("bare_window: %s", SDL_GetError());
        return 1;
    }
    bool running = true;
    bool dirty = true;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) dirty = true;
        }
        if (dirty) {
            SDL_Surface* s = SDL_GetWindowSurface(window);
            if (!s) break;
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 247, 250, 252));
            SDL_UpdateWindowSurface(window);
            dirty = false;
        }
        SDL_Delay(16);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
