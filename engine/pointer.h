// The screen position of a mouse or finger press, on the desktop and in the
// browser page, where the canvas may be shown at another size than the
// game's screen.
#pragma once

#include <SDL.h>

#include <optional>
#include <utility>

using ScreenPos = std::pair<int, int>;

// The page's description of the displayed canvas and of the press being
// handled, all in the page's client coordinates (browser build only). A
// member the page did not define is absent.
struct CanvasMetrics {
    std::optional<double> left, top, width, height;
    std::optional<double> clientX, clientY;
    std::optional<double> viewportWidth, viewportHeight;
};

// A client point mapped onto a screen of the given size through the metrics;
// nothing when the metrics lack a usable width or height, or when a value
// is not a finite number (a page or a device can send NaN or infinities).
std::optional<ScreenPos> map_client_to_screen(const std::optional<CanvasMetrics>& metrics, int screen_width,
                                              int screen_height, double client_x, double client_y);
// Screen position of a press for a screen of the given size, given the page's
// metrics (absent on the desktop): the event's own pixel position for a
// mouse press, the metrics' mapping or the normalised position for a finger.
std::optional<ScreenPos> touch_pos_with(const SDL_Event& event, const std::optional<CanvasMetrics>& metrics,
                                        int screen_width, int screen_height);
// Screen position of a press event (mouse button or finger), or nothing.
std::optional<ScreenPos> get_touch_pos(const SDL_Event& event, SDL_Surface* screen);
