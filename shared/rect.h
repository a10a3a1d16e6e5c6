// Integer rectangle and opaque colour: the geometry every screen, the layout
// and the focus rule are written in. Pixels, y grows downward; halves truncate.
#pragma once

#include <climits>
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
    // The same in 64 bits: exact for every rectangle, also for those whose
    // edges or centre lie beyond the range of int, where the forms above
    // overflow. The focus rule and the drawing helpers use these.
    constexpr std::int64_t right64() const { return std::int64_t{x} + width; }
    constexpr std::int64_t bottom64() const { return std::int64_t{y} + height; }
    constexpr std::int64_t centerx64() const { return std::int64_t{x} + width / 2; }
    constexpr std::int64_t centery64() const { return std::int64_t{y} + height / 2; }

    // Grows (or, for negative amounts, shrinks) about the same centre. A
    // position or size that would pass the range of int stops at its limit
    // rather than wrap around to the other end of the plane.
    constexpr Rect inflate(int dx, int dy) const {
        return Rect{saturate(std::int64_t{x} - dx / 2), saturate(std::int64_t{y} - dy / 2),
                    saturate(std::int64_t{width} + dx), saturate(std::int64_t{height} + dy)};
    }

    // Left and top edges belong to the rectangle, right and bottom ones do not.
    constexpr bool contains_point(int px, int py) const {
        return x <= px && px < right64() && y <= py && py < bottom64();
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

    static constexpr int saturate(std::int64_t v) {
        return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
    }
};

}  // namespace larnivo
