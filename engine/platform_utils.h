// Platform facts and set-up, the pointer position of a press, and the
// resource and font lookup. Everything that differs between Windows, macOS,
// Linux and the browser build is decided in this unit.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "../shared/font.h"

#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif

// --- platform ---------------------------------------------------------------
std::string platform_identifier();  // "linux", "win32", "darwin", "emscripten", ...
bool is_windows();
bool is_macos();
bool is_linux();
std::string get_platform();  // "Windows", "macOS", "Linux" or the identifier
// Windows: declare DPI awareness; Linux desktop: SDL_AUDIODRIVER when unset.
void setup_media_environment();
// Called before SDL's video starts: on a Linux desktop with no Wayland
// session to reach, keeps SDL from probing Wayland, whose client library
// prints its own complaint on standard error.
void skip_unreachable_video_drivers();

// --- pointer ----------------------------------------------------------------
using ScreenPos = std::pair<int, int>;

// The page's description of the displayed canvas and of the press being
// handled, all in the page's client coordinates (browser build only). A
// member the page did not define is absent.
struct CanvasMetrics {
    std::optional<double> left, top, width, height;
    std::optional<double> clientX, clientY;
    std::optional<double> viewportWidth, viewportHeight;
};

// The page's canvas metrics, looked up afresh at every call; always absent
// outside the browser build.
std::optional<CanvasMetrics> _get_web_canvas_metrics();
// A client point mapped onto a screen of the given size through the metrics;
// nothing when the metrics lack a usable width or height.
std::optional<ScreenPos> map_client_to_screen(const std::optional<CanvasMetrics>& metrics, int screen_width,
                                              int screen_height, double client_x, double client_y);
std::optional<ScreenPos> _map_web_client_to_screen(SDL_Surface* screen, double client_x, double client_y);
// Screen position of a press for a screen of the given size, given the page's
// metrics (absent on the desktop): the event's own pixel position for a
// mouse press, the metrics' mapping or the normalised position for a finger.
std::optional<ScreenPos> touch_pos_with(const SDL_Event& event, const std::optional<CanvasMetrics>& metrics,
                                        int screen_width, int screen_height);
// Screen position of a press event (mouse button or finger), or nothing.
std::optional<ScreenPos> get_touch_pos(const SDL_Event& event, SDL_Surface* screen);

// --- resources and fonts ----------------------------------------------------
std::string program_directory();  // directory of the program's own files, with trailing separator
std::string get_resource_path(const std::string& relative_path);
std::optional<std::string> get_font_path();
std::string get_font_name();
std::unique_ptr<Font> load_ui_font(int size);  // never null
