// Focus movement among rectangles and the focus ring.
#include "keyboard_nav.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "senior_helpers.h"

namespace larnivo {

namespace {

// Centres and offsets in 64 bits: centres of int rectangles lie within
// about +-3.2e9, so offsets between them (up to about 6.4e9) and their
// negations need more than int.
using Coord = std::int64_t;

struct Center {
    Coord x;
    Coord y;
};

Center _rect_center(const Rect& r) { return Center{r.centerx64(), r.centery64()}; }

// Whether an offset between centres lies strictly in the key's direction.
bool _direction_matches(SDL_Keycode key, Coord dx, Coord dy) {
    switch (key) {
        case SDLK_LEFT: return dx < 0;
        case SDLK_RIGHT: return dx > 0;
        case SDLK_UP: return dy < 0;
        case SDLK_DOWN: return dy > 0;
        default: return false;
    }
}

// Distance along the direction.
Coord _primary_delta(SDL_Keycode key, Coord dx, Coord dy) {
    switch (key) {
        case SDLK_LEFT: return -dx;
        case SDLK_RIGHT: return dx;
        case SDLK_UP: return -dy;
        default: return dy;
    }
}

// Distance across the direction.
Coord _secondary_delta(SDL_Keycode key, Coord dx, Coord dy) {
    return (key == SDLK_LEFT || key == SDLK_RIGHT) ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
}

bool is_horizontal(SDL_Keycode key) { return key == SDLK_LEFT || key == SDLK_RIGHT; }

}  // namespace

int move_rect_focus(const std::vector<Rect>& rects, int current_index, SDL_Keycode key) {
    const int count = static_cast<int>(rects.size());
    if (count == 0) return 0;
    if (current_index < 0 || current_index >= count) current_index = 0;
    if (key != SDLK_LEFT && key != SDLK_RIGHT && key != SDLK_UP && key != SDLK_DOWN) return current_index;

    const Center cur = _rect_center(rects[current_index]);

    bool found = false;
    std::tuple<Coord, Coord, double, int> best{};
    for (int i = 0; i < count; ++i) {
        if (i == current_index) continue;
        const Center c = _rect_center(rects[i]);
        const Coord dx = c.x - cur.x;
        const Coord dy = c.y - cur.y;
        if (!_direction_matches(key, dx, dy)) continue;
        auto sort_key = std::make_tuple(_primary_delta(key, dx, dy), _secondary_delta(key, dx, dy),
                                        std::hypot(static_cast<double>(dx), static_cast<double>(dy)), i);
        if (!found || sort_key < best) {
            best = sort_key;
            found = true;
        }
    }
    if (found) return std::get<3>(best);

    // Nothing lies that way: stay on the extreme line on the key's side,
    // choosing the rectangle closest across the direction.
    Coord extreme = 0;
    for (int i = 0; i < count; ++i) {
        const Center c = _rect_center(rects[i]);
        const Coord v = is_horizontal(key) ? c.x : c.y;
        const bool smaller_side = key == SDLK_LEFT || key == SDLK_UP;
        if (i == 0 || (smaller_side ? v < extreme : v > extreme)) extreme = v;
    }
    int result = current_index;
    Coord best_closeness = INT64_MAX;
    for (int i = 0; i < count; ++i) {
        const Center c = _rect_center(rects[i]);
        if ((is_horizontal(key) ? c.x : c.y) != extreme) continue;
        const Coord across = is_horizontal(key) ? c.y - cur.y : c.x - cur.x;
        const Coord closeness = across < 0 ? -across : across;
        if (closeness < best_closeness) {
            best_closeness = closeness;
            result = i;
        }
    }
    return result;
}

void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Color color, int padding, int width, int radius) {
    const int grow = Rect::saturate(2 * std::int64_t{padding});
    const Rect ring = rect.inflate(grow, grow);
    const int r = std::max(8, std::min({radius, ring.width / 2, ring.height / 2}));
    draw_rounded_outline(screen, ring, color, width, r);
}

}  // namespace larnivo
