// Integer rectangle and opaque colour: the geometry every screen, the layout
// and the focus rule are written in. Pixels, y grows downward; halves truncate.
#pragma once

#include <cstdint>

namespace larnivo {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    constexpr int centerx() const { return x + width / 2; }
    constexpr int centery() const { return y + height / 2; }

    // Grows (or, for negative amounts, shrinks) about the same centre.
    constexpr Rect inflate(int dx, int dy) const {
        return Rect{x - dx / 2, y - dy / 2, width + dx, height + dy};
    }

    // Left and top edges belong to the rectangle, right and bottom ones do not.
    constexpr bool contains_point(int px, int py) const {
        return x <= px && px < x + width && y <= py && py < y + height;
    }

    constexpr bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    // Placing a w x h box by one of its anchors.
    static constexpr Rect centered(int cx, int cy, int w, int h) { return {cx - w / 2, cy - h / 2, w, h}; }
    static constexpr Rect midleft(int x0, int cy, int w, int h) { return {x0, cy - h / 2, w, h}; }
    static constexpr Rect midtop(int cx, int y0, int w, int h) { return {cx - w / 2, y0, w, h}; }
    static constexpr Rect topright(int x1, int y0, int w, int h) { return {x1 - w, y0, w, h}; }
    static constexpr Rect topleft(int x0, int y0, int w, int h) { return {x0, y0, w, h}; }
};

}  // namespace larnivo
