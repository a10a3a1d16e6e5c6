// What the desktop programs (Linux, macOS and Windows) do alike: a window the
// player can resize, the title's own feedback time, no page over the
// window, and the desktop's size as SDL reads it.
#include <SDL.h>

#include "platform.h"

namespace larnivo {

bool start_window_system() {
    skip_unreachable_video_drivers();
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

std::optional<std::pair<int, int>> desktop_size() {
    if (!start_window_system()) return std::nullopt;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
    return std::make_pair(mode.w, mode.h);
}

Uint32 window_flags() { return SDL_WINDOW_RESIZABLE; }

int feedback_frames(int wanted, int) { return wanted; }

std::optional<CanvasMetrics> page_canvas_metrics() { return std::nullopt; }

void attach_page(ChoiceGame&, const std::string&) {}

bool game_owns_speech_switch() { return true; }

bool game_keeps_players() { return true; }

}  // namespace larnivo
