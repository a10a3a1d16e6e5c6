/*
 * Reads the size of display 0 through SDL, starting video first when needed and leaving it running
 * afterwards.
 */
#include "desktop_display.h"

#include <SDL.h>

std::optional<std::pair<int, int>> sdl_desktop_size() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return std::nullopt;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
    return std::make_pair(mode.w, mode.h);
}
