// Off-screen surfaces and pixel queries for the drawing tests.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "shared/rect.h"

using namespace larnivo;

namespace pixel_support {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

inline SurfacePtr make_surface(int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
    if (!s) ADD_FAILURE() << "SDL_CreateRGBSurfaceWithFormat: " << SDL_GetError();
    return s;
}

inline void fill(SDL_Surface* s, Color c) { SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b)); }

inline Color pixel(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    const int bpp = s->format->BytesPerPixel;
    const Uint8* p = row + static_cast<std::ptrdiff_t>(x) * bpp;
    Uint32 v = 0;
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    SDL_memcpy(reinterpret_cast<Uint8*>(&v) + (4 - bpp), p, bpp);
#else
    SDL_memcpy(&v, p, bpp);
#endif
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return Color{r, g, b};
}

inline bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (pixel(a, x, y) != pixel(b, x, y)) return false;
    return true;
}

// Pixels of `area` (clipped to the surface) that differ from `bg`.
inline int ink_in(const SDL_Surface* s, const Rect& area, Color bg) {
    int n = 0;
    const int x0 = std::max(0, area.x), x1 = std::min(s->w, area.right());
    const int y0 = std::max(0, area.y), y1 = std::min(s->h, area.bottom());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixel(s, x, y) != bg) ++n;
    return n;
}

// Pixels of `area` exactly of colour `c`.
inline int count_color(const SDL_Surface* s, const Rect& area, Color c) {
    int n = 0;
    const int x0 = std::max(0, area.x), x1 = std::min(s->w, area.right());
    const int y0 = std::max(0, area.y), y1 = std::min(s->h, area.bottom());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixel(s, x, y) == c) ++n;
    return n;
}

// Pixels differing from `bg` that lie in none of `allowed`.
inline int ink_outside(const SDL_Surface* s, const std::vector<Rect>& allowed, Color bg) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            if (pixel(s, x, y) == bg) continue;
            bool inside = false;
            for (const Rect& r : allowed) inside = inside || r.contains_point(x, y);
            if (!inside) ++n;
        }
    return n;
}

// Where a pixel lies relative to a rounded rectangle: +1 inside, -1 outside,
// 0 when its centre is within half a pixel of a corner arc (either is accepted
// there). Along the straight sides the answer is exact.
inline int rounded_membership(const Rect& r, int radius, int px, int py) {
    const double cx = px + 0.5, cy = py + 0.5;
    if (cx < r.x || cx > r.right() || cy < r.y || cy > r.bottom()) return -1;
    if (radius <= 0) return 1;
    const bool in_corner_x = cx < r.x + radius || cx > r.right() - radius;
    const bool in_corner_y = cy < r.y + radius || cy > r.bottom() - radius;
    if (!(in_corner_x && in_corner_y)) return 1;
    const double ccx = std::clamp(cx, static_cast<double>(r.x + radius), static_cast<double>(r.right() - radius));
    const double ccy = std::clamp(cy, static_cast<double>(r.y + radius), static_cast<double>(r.bottom() - radius));
    const double d = std::hypot(cx - ccx, cy - ccy);
    if (d <= radius - 0.5) return 1;
    if (d > radius + 0.5) return -1;
    return 0;
}

// Membership in the band `width` wide lying inside a rounded rectangle.
inline int band_membership(const Rect& r, int radius, int width, int px, int py) {
    const int outer = rounded_membership(r, radius, px, py);
    const Rect inner{r.x + width, r.y + width, r.width - 2 * width, r.height - 2 * width};
    const int in = rounded_membership(inner, std::max(0, radius - width), px, py);
    if (outer == -1 || in == 1) return -1;
    if (outer == 1 && in == -1) return 1;
    return 0;
}

// Pixels of the area around `rect` (3 px margin) that break the panel model:
// outside the rounded rectangle `bg`, in the band `width` wide along its
// inside edge `border`, further in `fill` (width 0: no band). Near a corner
// arc either neighbouring colour passes; pixels inside `skip` are not looked at.
inline int panel_mismatches(const SDL_Surface* s, const Rect& rect, int radius, int width, Color fill, Color border,
                            Color bg, const std::vector<Rect>& skip = {}) {
    int failures = 0;
    for (int y = rect.y - 3; y < rect.bottom() + 3; ++y) {
        for (int x = rect.x - 3; x < rect.right() + 3; ++x) {
            if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
            bool skipped = false;
            for (const Rect& r : skip) skipped = skipped || r.contains_point(x, y);
            if (skipped) continue;
            const Color got = pixel(s, x, y);
            const int outer = rounded_membership(rect, radius, x, y);
            const int band = width > 0 ? band_membership(rect, radius, width, x, y) : -1;
            bool ok;
            if (outer == -1) {
                ok = got == bg;
            } else if (band == 1) {
                ok = got == border;
            } else if (outer == 1 && band == -1) {
                ok = got == fill;
            } else {
                ok = got == bg || got == border || got == fill;
            }
            if (!ok && ++failures <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") of rect " << rect.x << "," << rect.y << ","
                              << rect.width << "," << rect.height << " r" << radius << " w" << width << " is "
                              << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
    }
    return failures;
}

// A surface whose pixels lie inside a larger buffer: rows of canary bytes
// above and below, and canary bytes after each row (the pitch is wider than
// the row). A drawing call that writes outside the surface changes a
// canary; intact() tells.
class GuardedSurface {
public:
    static constexpr int kGuardRows = 8;
    static constexpr int kGuardBytes = 64;
    static constexpr Uint8 kCanary = 0xA5;

    GuardedSurface(int w, int h)
        : pitch_(w * 4 + kGuardBytes), buffer_(static_cast<std::size_t>(pitch_) * (h + 2 * kGuardRows), kCanary) {
        surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(buffer_.data() + pitch_ * kGuardRows, w, h, 32, pitch_,
                                                          SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) ADD_FAILURE() << "SDL_CreateRGBSurfaceWithFormatFrom: " << SDL_GetError();
        w_ = w;
        h_ = h;
    }
    SDL_Surface* get() const { return surface_.get(); }

    // Whether every byte outside the surface's own pixels is still a canary.
    bool intact() const {
        for (std::size_t i = 0; i < buffer_.size(); ++i) {
            const std::size_t row = i / pitch_;
            const std::size_t col = i % pitch_;
            const bool inside = row >= static_cast<std::size_t>(kGuardRows) &&
                                row < static_cast<std::size_t>(kGuardRows + h_) &&
                                col < static_cast<std::size_t>(w_) * 4;
            if (!inside && buffer_[i] != kCanary) return false;
        }
        return true;
    }

private:
    int pitch_;
    std::vector<Uint8> buffer_;
    SurfacePtr surface_;
    int w_ = 0;
    int h_ = 0;
};

}  // namespace pixel_support
