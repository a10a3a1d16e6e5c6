// Drawing helpers on SDL surfaces. Shapes are rasterised as horizontal spans
// filled with SDL_FillRect: each row of a rounded corner gets its inset from
// the circle, only rows the surface shows are visited, and rows with the
// same inset are merged into one rectangle, so a panel costs a few dozen
// fills whatever its size.
#include "senior_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "text_lines.h"
#include "utf8.h"

namespace larnivo {

namespace {

Uint32 map_color(const SDL_Surface* screen, Color c) { return SDL_MapRGB(screen->format, c.r, c.g, c.b); }

// Geometry of the shapes in 64 bits: a rectangle's edges can lie beyond the
// range of int (x + width), and SDL_FillRect's own clipping adds them in
// int. Every span is cut to the surface's clip rectangle here first, so
// what reaches SDL always lies inside the surface.
using Coord = std::int64_t;

void fill_span_rect(SDL_Surface* screen, Coord x, Coord y, Coord w, Coord h, Uint32 pixel) {
    if (w <= 0 || h <= 0) return;
    const SDL_Rect& clip = screen->clip_rect;
    const Coord x0 = std::max<Coord>(x, clip.x);
    const Coord y0 = std::max<Coord>(y, clip.y);
    const Coord x1 = std::min<Coord>(x + w, Coord{clip.x} + clip.w);
    const Coord y1 = std::min<Coord>(y + h, Coord{clip.y} + clip.h);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    SDL_FillRect(screen, &r, pixel);
}

// Largest t with t * t <= v (0 <= v < 2^62).
Coord isqrt(Coord v) {
    Coord t = static_cast<Coord>(std::sqrt(static_cast<double>(v)));
    while (t > 0 && t * t > v) --t;
    while ((t + 1) * (t + 1) <= v) ++t;
    return t;
}

// Horizontal inset of row k (0 <= k < radius, from the top of the shape) of
// a corner: row k starts that many pixels in from the side. A pixel belongs
// to the corner when its centre lies within the circle of the given radius
// about the corner centre (radius, radius) from the shape's top-left; the
// same inset mirrors to the right side and to the bottom rows. In doubled
// coordinates the inset is the smallest m with
// (2r - 2m - 1)^2 + (2r - 2k - 1)^2 <= 4r^2, or r when there is none.
Coord corner_inset(Coord radius, Coord k) {
    const Coord dy = 2 * radius - 2 * k - 1;
    const Coord t = isqrt(4 * radius * radius - dy * dy);  // the largest 2r - 2m - 1 that still fits
    const Coord m = 2 * radius - 1 - t <= 0 ? 0 : (2 * radius - t) / 2;
    return std::min(m, radius);
}

// The rows of a rounded rectangle of `height` rows and corner `radius`
// (at most half the height): each row's inset from both sides.
struct RoundedRows {
    Coord height;
    Coord radius;

    Coord inset(Coord row) const {
        if (row < radius) return corner_inset(radius, row);
        if (height - 1 - row < radius) return corner_inset(radius, height - 1 - row);
        return 0;
    }
    // A row after `row` up to which (exclusive) the inset stays that of
    // `row` without asking: the straight sides span many rows at once.
    Coord same_until(Coord row) const { return row >= radius && row < height - radius ? height - radius : row + 1; }
};

Coord clamp_radius(const Rect& rect, int radius) {
    return std::max<Coord>(0, std::min<Coord>(radius, std::min(rect.width, rect.height) / 2));
}

// Rows [first, last) of a shape whose top is at `top`, cut to those the
// surface can show.
void visible_rows(const SDL_Surface* screen, Coord top, Coord height, Coord& first, Coord& last) {
    first = std::max<Coord>(0, Coord{screen->clip_rect.y} - top);
    last = std::min<Coord>(height, Coord{screen->clip_rect.y} + screen->clip_rect.h - top);
}

Rect place_box(Anchor anchor, int ax, int ay, int w, int h) {
    switch (anchor) {
        case Anchor::Center: return Rect::centered(ax, ay, w, h);
        case Anchor::MidLeft: return Rect::midleft(ax, ay, w, h);
        case Anchor::MidTop: return Rect::midtop(ax, ay, w, h);
        case Anchor::TopRight: return Rect::topright(ax, ay, w, h);
        case Anchor::TopLeft: break;
    }
    return Rect::topleft(ax, ay, w, h);
}

}  // namespace

void fill_screen(SDL_Surface* screen, Color color) { SDL_FillRect(screen, nullptr, map_color(screen, color)); }

void fill_rounded_rect(SDL_Surface* screen, const Rect& rect, Color color, int radius) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const Uint32 pixel = map_color(screen, color);
    const RoundedRows rows{rect.height, clamp_radius(rect, radius)};
    Coord row = 0, last = 0;
    visible_rows(screen, rect.y, rect.height, row, last);
    // Runs of rows with the same inset, each one fill.
    while (row < last) {
        const Coord inset = rows.inset(row);
        Coord end = std::min(last, rows.same_until(row));
        while (end < last && rows.inset(end) == inset) end = std::min(last, rows.same_until(end));
        fill_span_rect(screen, rect.x + inset, rect.y + row, rect.width - 2 * inset, end - row, pixel);
        row = end;
    }
}

void draw_rounded_outline(SDL_Surface* screen, const Rect& rect, Color color, int width, int radius) {
    if (rect.width <= 0 || rect.height <= 0 || width <= 0) return;
    const Uint32 pixel = map_color(screen, color);
    const Coord r = clamp_radius(rect, radius);
    // The band is the rounded rectangle minus the rectangle shrunk by `width`
    // on every side whose corners keep the same centres (radius r - width).
    const Coord w = width;
    const Coord inner_width = Coord{rect.width} - 2 * w;
    const Coord inner_height = Coord{rect.height} - 2 * w;
    if (inner_width <= 0 || inner_height <= 0) {
        fill_rounded_rect(screen, rect, color, static_cast<int>(r));
        return;
    }
    const RoundedRows outer{rect.height, r};
    const RoundedRows inner{inner_height, std::max<Coord>(0, r - w)};
    const Coord h = rect.height;
    Coord row = 0, last = 0;
    visible_rows(screen, rect.y, h, row, last);
    while (row < last) {
        const Coord oi = outer.inset(row);
        if (row < w || row >= h - w) {
            // Rows above and below the inner rectangle: full outer spans.
            const Coord band_end = std::min(last, row < w ? w : h);
            Coord end = std::min(band_end, outer.same_until(row));
            while (end < band_end && outer.inset(end) == oi) end = std::min(band_end, outer.same_until(end));
            fill_span_rect(screen, rect.x + oi, rect.y + row, rect.width - 2 * oi, end - row, pixel);
            row = end;
            continue;
        }
        // Rows beside the inner rectangle, merged where both insets repeat.
        const Coord ii = inner.inset(row - w);
        const Coord side_end = std::min(last, h - w);
        auto next = [&](Coord at) {
            return std::min({side_end, outer.same_until(at), inner.same_until(at - w) + w});
        };
        Coord end = next(row);
        while (end < side_end && outer.inset(end) == oi && inner.inset(end - w) == ii) end = next(end);
        const Coord left_start = rect.x + oi;
        const Coord left_end = rect.x + w + ii;  // exclusive
        fill_span_rect(screen, left_start, rect.y + row, left_end - left_start, end - row, pixel);
        const Coord right_start = rect.right64() - w - ii;
        const Coord right_end = rect.right64() - oi;  // exclusive
        fill_span_rect(screen, right_start, rect.y + row, right_end - right_start, end - row, pixel);
        row = end;
    }
}

void fill_translucent(SDL_Surface* screen, Color color, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    const int keep = 255 - alpha;
    std::uint8_t lut[3][256];
    const int cs[3] = {color.r, color.g, color.b};
    for (int ch = 0; ch < 3; ++ch)
        for (int p = 0; p < 256; ++p) lut[ch][p] = static_cast<std::uint8_t>(cs[ch] * alpha / 255 + p * keep / 255);

    if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
    const SDL_PixelFormat* f = screen->format;
    const bool fast = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
    const Uint32 rest = ~(f->Rmask | f->Gmask | f->Bmask);
    auto blend = [&](Uint32 v) {
        const Uint32 r = lut[0][(v & f->Rmask) >> f->Rshift];
        const Uint32 g = lut[1][(v & f->Gmask) >> f->Gshift];
        const Uint32 b = lut[2][(v & f->Bmask) >> f->Bshift];
        return (v & rest) | (r << f->Rshift) | (g << f->Gshift) | (b << f->Bshift);
    };
    // Screens under the layer are mostly one colour: a pixel equal to the
    // one before it takes the same result without a lookup.
    Uint32 last_in = 0;
    Uint32 last_out = blend(0);
    for (int y = 0; y < screen->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(screen->pixels) + static_cast<std::ptrdiff_t>(y) * screen->pitch;
        if (fast) {
            auto* px = reinterpret_cast<Uint32*>(row);
            for (int x = 0; x < screen->w; ++x) {
                const Uint32 v = px[x];
                if (v != last_in) {
                    last_in = v;
                    last_out = blend(v);
                }
                px[x] = last_out;
            }
        } else {
            const int bpp = f->BytesPerPixel;
            for (int x = 0; x < screen->w; ++x) {
                std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bpp;
                Uint32 v = 0;
                SDL_memcpy(&v, p, bpp);  // little- and big-endian both keep the low bytes
                Uint8 r, g, b, a;
                SDL_GetRGBA(v, f, &r, &g, &b, &a);
                const Uint32 out = SDL_MapRGBA(f, lut[0][r], lut[1][g], lut[2][b], a);
                SDL_memcpy(p, &out, bpp);
            }
        }
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
}

Rect draw_text(SDL_Surface* screen, const Font& font, const std::string& text, Color color, Anchor anchor, int ax,
               int ay) {
    const int w = font.measure(text);
    const Rect box = place_box(anchor, ax, ay, w, font.height());
    if (text.empty()) return box;
    // The Font keeps the image: a text drawn again is only blended.
    font.draw(screen, text, color, box.x, box.y);
    return box;
}

void draw_panel(SDL_Surface* screen, const Rect& rect, Color fill, Color border, int radius, int border_width) {
    fill_rounded_rect(screen, rect, fill, radius);
    draw_rounded_outline(screen, rect, border, border_width, radius);
}

void draw_button(SDL_Surface* screen, const Rect& rect, const std::string& label, const Font& font, Color fill,
                 Color border, Color text_color) {
    draw_panel(screen, rect, fill, border, kButtonRadius, kButtonBorderWidth);
    if (label.empty()) return;
    draw_text(screen, font, label, text_color, Anchor::Center, rect.centerx(), rect.centery());
}

void draw_wrapped_text(SDL_Surface* screen, const std::string& text, const Font& font, Color color, const Rect& rect,
                       int line_gap, TextAlign align) {
    const std::vector<std::string> lines = wrap_text(text, font, rect.width);
    const int step = font.line_skip() + line_gap;
    const int block = static_cast<int>(lines.size()) * step - line_gap;
    int top = rect.y + std::max(0, (rect.height - block) / 2);
    for (const std::string& line : lines) {
        if (align == TextAlign::Center) {
            draw_text(screen, font, line, color, Anchor::MidTop, rect.centerx(), top);
        } else {
            draw_text(screen, font, line, color, Anchor::TopLeft, rect.x, top);
        }
        top += step;
    }
}

}  // namespace larnivo
