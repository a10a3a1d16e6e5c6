// Focus movement among rectangles and the focus ring.
#include "keyboard_nav.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "senior_helpers.h"

namespace larnivo {

namespace {

struct Center {
    int x;
    int y;
};

Center _rect_center(const Rect& r) { return Center{r.centerx(), r.centery()}; }

// Whether an offset between centres lies strictly in the key's direction.
bool _direction_matches(SDL_Keycode key, int dx, int dy) {
    switch (key) {
        case SDLK_LEFT: return dx < 0;
        case SDLK_RIGHT: return dx > 0;
        case SDLK_UP: return dy < 0;
        case SDLK_DOWN: return dy > 0;
        default: return false;
    }
}

// Distance along the direction.
int _primary_delta(SDL_Keycode key, int dx, int dy) {
    switch (key) {
        case SDLK_LEFT: return -dx;
        case SDLK_RIGHT: return dx;
        case SDLK_UP: return -dy;
        default: return dy;
    }
}

// Distance across the direction.
int _secondary_delta(SDL_Keycode key, int dx, int dy) {
    return (key == SDLK_LEFT || key == SDLK_RIGHT) ? std::abs(dy) : std::abs(dx);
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
    std::tuple<int, int, double, int> best{};
    for (int i = 0; i < count; ++i) {
        if (i == current_index) continue;
        const Center c = _rect_center(rects[i]);
        const int dx = c.x - cur.x;
        const int dy = c.y - cur.y;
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
    int extreme = 0;
    for (int i = 0; i < count; ++i) {
        const Center c = _rect_center(rects[i]);
        const int v = is_horizontal(key) ? c.x : c.y;
        const bool smaller_side = key == SDLK_LEFT || key == SDLK_UP;
        if (i == 0 || (smaller_side ? v < extreme : v > extreme)) extreme = v;
    }
    int result = current_index;
    int best_closeness = INT_MAX;
    for (int i = 0; i < count; ++i) {
        const Center c = _rect_center(rects[i]);
        if ((is_horizontal(key) ? c.x : c.y) != extreme) continue;
        const int closeness = is_horizontal(key) ? std::abs(c.y - cur.y) : std::abs(c.x - cur.x);
        if (closeness < best_closeness) {
            best_closeness = closeness;
            result = i;
        }
    }
    return result;
}

void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Color color, int padding, int width, int radius) {
    const Rect ring = rect.inflate(2 * padding, 2 * padding);
    const int r = std::max(8, std::min({radius, ring.width / 2, ring.height / 2}));
    draw_rounded_outline(screen, ring, color, width, r);
}

}  // namespace larnivo
