#include "pointer.h"

#include <algorithm>
#include <cmath>

#include "platform.h"

namespace {

// A share of the screen's width or height, 0 .. 1, as a pixel of a screen of
// `size` pixels; nothing for a share that is not a number.
std::optional<int> pixel_at(double share, int size) {
    if (std::isnan(share)) return std::nullopt;
    return static_cast<int>(std::floor(std::clamp(share, 0.0, 1.0) * size));
}

bool usable(const std::optional<double>& v) { return v && std::isfinite(*v) && *v != 0.0; }

}  // namespace

std::optional<ScreenPos> map_client_to_screen(const std::optional<CanvasMetrics>& metrics, int screen_width,
                                              int screen_height, double client_x, double client_y) {
    if (!metrics || !usable(metrics->width) || !usable(metrics->height)) return std::nullopt;
    if (!std::isfinite(client_x) || !std::isfinite(client_y)) return std::nullopt;
    // A page that gives a size but no corner is taken to show the canvas at the origin.
    const double left = metrics->left.value_or(0.0);
    const double top = metrics->top.value_or(0.0);
    if (!std::isfinite(left) || !std::isfinite(top)) return std::nullopt;
    // A difference of two finite doubles may still overflow to an infinity,
    // which clamps to an edge; only a NaN has no place.
    const std::optional<int> x = pixel_at((client_x - left) / *metrics->width, screen_width);
    const std::optional<int> y = pixel_at((client_y - top) / *metrics->height, screen_height);
    if (!x || !y) return std::nullopt;
    return ScreenPos{*x, *y};
}

std::optional<ScreenPos> touch_pos_with(const SDL_Event& event, const std::optional<CanvasMetrics>& metrics,
                                        int screen_width, int screen_height) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        return ScreenPos{event.button.x, event.button.y};
    const bool finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION;
    if (metrics) {
        if (metrics->clientX && metrics->clientY) {
            if (auto pos = map_client_to_screen(metrics, screen_width, screen_height, *metrics->clientX,
                                                *metrics->clientY))
                return pos;
        }
        if (finger && usable(metrics->viewportWidth) && usable(metrics->viewportHeight)) {
            if (auto pos = map_client_to_screen(metrics, screen_width, screen_height,
                                                event.tfinger.x * *metrics->viewportWidth,
                                                event.tfinger.y * *metrics->viewportHeight))
                return pos;
        }
    }
    if (finger) {
        const std::optional<int> x = pixel_at(event.tfinger.x, screen_width);
        const std::optional<int> y = pixel_at(event.tfinger.y, screen_height);
        if (!x || !y) return std::nullopt;
        return ScreenPos{*x, *y};
    }
    return std::nullopt;
}

std::optional<ScreenPos> get_touch_pos(const SDL_Event& event, SDL_Surface* screen) {
    if (!screen) return std::nullopt;
    return touch_pos_with(event, page_canvas_metrics(), screen->w, screen->h);
}
