// Platform tests and set-up, and the screen position of a press.
#include "platform_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

// Names the platform at compile time, then derives run-time tests, SDL's environment set-up and
// press positions from that. The set-up functions change only process-wide state that SDL reads
// when it starts audio or video, so they must run before that. For a press, get_touch_pos supplies
// the page metrics and surface size, touch_pos_with picks the best source of coordinates, and
// map_client_to_screen scales page coordinates to screen pixels.
std::string platform_identifier() {
#if defined(__EMSCRIPTEN__)
    return "emscripten";
#elif defined(_WIN32)
    return "win32";
#elif defined(__APPLE__)
    return "darwin";
#elif defined(__linux__)
    return "linux";
#else
    return SDL_GetPlatform();
#endif
}

namespace {
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

// The match must be at the start: "darwin" also contains "win", and a search anywhere would take
// macOS for Windows.
bool is_windows() { return starts_with(platform_identifier(), "win"); }
bool is_macos() { return starts_with(platform_identifier(), "darwin"); }
bool is_linux() { return starts_with(platform_identifier(), "linux"); }

std::string get_platform() {
    if (is_windows()) return "Windows";
    if (is_macos()) return "macOS";
    if (is_linux()) return "Linux";
    return platform_identifier();
}

void setup_media_environment() {
#ifdef _WIN32
    // Looked up at run time: older systems lack the call, and its failure is harmless.
    if (HMODULE user32 = LoadLibraryA("user32.dll")) {
        using SetDpiAware = BOOL(WINAPI*)();
        if (auto fn = reinterpret_cast<SetDpiAware>(GetProcAddress(user32, "SetProcessDPIAware"))) fn();
    }
#endif
    // Only an absent variable is filled in; one set to an empty string is left as it is.
    if (is_linux() && !IS_WEB_PLATFORM && std::getenv("SDL_AUDIODRIVER") == nullptr) {
#ifndef _WIN32
        setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
#endif
    }
}

void skip_unreachable_video_drivers() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // Unlike the audio test above, an empty SDL_VIDEODRIVER counts as no choice here.
    if (!is_linux() || IS_WEB_PLATFORM || (chosen && *chosen)) return;
    const bool wayland_reachable =
        std::getenv("WAYLAND_DISPLAY") || std::getenv("WAYLAND_SOCKET") || std::getenv("XDG_RUNTIME_DIR");
    if (!wayland_reachable) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

std::optional<ScreenPos> map_client_to_screen(const std::optional<CanvasMetrics>& metrics, int screen_width,
                                              int screen_height, double client_x, double client_y) {
    // Presence and zero are tested separately, because an optional holding 0 is still true and
    // would reach the divisions below.
    if (!metrics || !metrics->width || !metrics->height || *metrics->width == 0 || *metrics->height == 0)
        return std::nullopt;
    // A page that gives a size but no corner is taken to show the canvas at the origin.
    const double left = metrics->left.value_or(0.0);
    const double top = metrics->top.value_or(0.0);
    // A point outside the canvas is pinned to its edge. With left 100, width 400 and a screen 800
    // wide, client x 300 gives 0.5 and so pixel 400.
    const double rel_x = std::clamp((client_x - left) / *metrics->width, 0.0, 1.0);
    const double rel_y = std::clamp((client_y - top) / *metrics->height, 0.0, 1.0);
    return ScreenPos{static_cast<int>(std::floor(rel_x * screen_width)),
                     static_cast<int>(std::floor(rel_y * screen_height))};
}

std::optional<ScreenPos> _map_web_client_to_screen(SDL_Surface* screen, double client_x, double client_y) {
    if (!screen) return std::nullopt;
    return map_client_to_screen(_get_web_canvas_metrics(), screen->w, screen->h, client_x, client_y);
}

std::optional<ScreenPos> touch_pos_with(const SDL_Event& event, const std::optional<CanvasMetrics>& metrics,
                                        int screen_width, int screen_height) {
    // Mouse buttons return before the metrics are consulted, so page data never alters them.
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        return ScreenPos{event.button.x, event.button.y};
    const bool finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION;
    if (metrics) {
        // The page's own client point comes first, and the event type is not checked here; an
        // unusable canvas size falls through to the next source.
        if (metrics->clientX && metrics->clientY) {
            if (auto pos = map_client_to_screen(metrics, screen_width, screen_height, *metrics->clientX,
                                                *metrics->clientY))
                return pos;
        }
        // Finger coordinates are fractions, so the viewport size turns them into client
        // coordinates first: 0.5 of a 1000 wide viewport is client x 500.
        if (finger && metrics->viewportWidth && metrics->viewportHeight && *metrics->viewportWidth != 0 &&
            *metrics->viewportHeight != 0) {
            if (auto pos = map_client_to_screen(metrics, screen_width, screen_height,
                                                event.tfinger.x * *metrics->viewportWidth,
                                                event.tfinger.y * *metrics->viewportHeight))
                return pos;
        }
    }
    // Without usable metrics the fraction is applied to the whole screen: 0.25 of 800 gives 200.
    if (finger) {
        const double x = std::clamp(static_cast<double>(event.tfinger.x), 0.0, 1.0);
        const double y = std::clamp(static_cast<double>(event.tfinger.y), 0.0, 1.0);
        return ScreenPos{static_cast<int>(x * screen_width), static_cast<int>(y * screen_height)};
    }
    return std::nullopt;
}

std::optional<ScreenPos> get_touch_pos(const SDL_Event& event, SDL_Surface* screen) {
    if (!screen) return std::nullopt;
    return touch_pos_with(event, IS_WEB_PLATFORM ? _get_web_canvas_metrics() : std::nullopt, screen->w, screen->h);
}
