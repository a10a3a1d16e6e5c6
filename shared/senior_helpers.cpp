// Drawing helpers on SDL surfaces. Shapes are rasterised as horizontal spans
// filled with SDL_FillRect: a rounded corner is a list of per-row insets
// computed once per call from the circle, and rows with the same inset are
// merged into one rectangle, so a panel costs a few dozen fills.
#include "senior_helpers.h"

#include <algorithm>
#include <cstdint>

namespace larnivo {

namespace {

Uint32 map_color(const SDL_Surface* screen, Color c) { return SDL_MapRGB(screen->format, c.r, c.g, c.b); }

void fill_span_rect(SDL_Surface* screen, int x, int y, int w, int h, Uint32 pixel) {
    if (w <= 0 || h <= 0) return;
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(screen, &r, pixel);
}

// Horizontal inset of each of the first `radius` rows of a corner: row k
// (from the top of the shape) starts `insets[k]` pixels in from the side.
// A pixel belongs to the corner when its centre lies within the circle of
// the given radius about the corner centre (radius, radius) from the shape's
// top-left; the same inset mirrors to the right side and to the bottom rows.
// Integer test, doubled coordinates: (2r - 2m - 1)^2 + (2r - 2k - 1)^2 <= 4r^2.
std::vector<int> corner_insets(int radius) {
    std::vector<int> insets(radius > 0 ? radius : 0);
    const long long limit = 4LL * radius * radius;
    for (int k = 0; k < radius; ++k) {
        const long long dy = 2LL * radius - 2LL * k - 1;
        int m = 0;
        while (m < radius) {
            const long long dx = 2LL * radius - 2LL * m - 1;
            if (dx * dx + dy * dy <= limit) break;
            ++m;
        }
        insets[k] = m;
    }
    return insets;
}

int clamp_radius(const Rect& rect, int radius) {
    return std::max(0, std::min(radius, std::min(rect.width, rect.height) / 2));
}

// Left and right inset of row `row` (0 = top) of a rounded rectangle.
int row_inset(const std::vector<int>& insets, int height, int row) {
    const int r = static_cast<int>(insets.size());
    if (row < r) return insets[row];
    const int from_bottom = height - 1 - row;
    if (from_bottom < r) return insets[from_bottom];
    return 0;
}

bool is_unicode_space(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// Decodes one UTF-8 sequence at text[i]; sets `len` to its byte count.
// A malformed byte decodes as itself (never white space) with length 1.
std::uint32_t decode_utf8(const std::string& text, std::size_t i, std::size_t& len) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    len = 1;
    if (b0 < 0x80) return b0;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    if (i + extra >= text.size()) return 0xFFFD;
    for (int j = 1; j <= extra; ++j) {
        const auto b = static_cast<unsigned char>(text[i + j]);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
    }
    len = static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::vector<std::string> split_words(const std::string& paragraph) {
    std::vector<std::string> words;
    std::string current;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t len = 1;
        const std::uint32_t cp = decode_utf8(paragraph, i, len);
        if (is_unicode_space(cp)) {
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            current.append(paragraph, i, len);
        }
        i += len;
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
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
    const int r = clamp_radius(rect, radius);
    if (r == 0) {
        fill_span_rect(screen, rect.x, rect.y, rect.width, rect.height, pixel);
        return;
    }
    const std::vector<int> insets = corner_insets(r);
    // Corner rows, merged where consecutive rows share an inset.
    int k = 0;
    while (k < r) {
        int end = k + 1;
        while (end < r && insets[end] == insets[k]) ++end;
        const int inset = insets[k];
        const int w = rect.width - 2 * inset;
        fill_span_rect(screen, rect.x + inset, rect.y + k, w, end - k, pixel);
        fill_span_rect(screen, rect.x + inset, rect.bottom() - end, w, end - k, pixel);
        k = end;
    }
    fill_span_rect(screen, rect.x, rect.y + r, rect.width, rect.height - 2 * r, pixel);
}

void draw_rounded_outline(SDL_Surface* screen, const Rect& rect, Color color, int width, int radius) {
    if (rect.width <= 0 || rect.height <= 0 || width <= 0) return;
    const Uint32 pixel = map_color(screen, color);
    const int r = clamp_radius(rect, radius);
    // The band is the rounded rectangle minus the rectangle shrunk by `width`
    // on every side whose corners keep the same centres (radius r - width).
    const Rect inner{rect.x + width, rect.y + width, rect.width - 2 * width, rect.height - 2 * width};
    if (inner.width <= 0 || inner.height <= 0) {
        fill_rounded_rect(screen, rect, color, r);
        return;
    }
    const int ri = std::max(0, r - width);
    const std::vector<int> outer_insets = corner_insets(r);
    const std::vector<int> inner_insets = corner_insets(ri);

    // Rows above and below the inner rectangle: full outer spans.
    for (int row = 0; row < width; ++row) {
        const int inset = row_inset(outer_insets, rect.height, row);
        fill_span_rect(screen, rect.x + inset, rect.y + row, rect.width - 2 * inset, 1, pixel);
        const int brow = rect.height - 1 - row;
        fill_span_rect(screen, rect.x + inset, rect.y + brow, rect.width - 2 * inset, 1, pixel);
    }
    // Rows beside the inner rectangle, merged where both insets repeat.
    int row = width;
    const int last = rect.height - width;  // exclusive
    while (row < last) {
        const int oi = row_inset(outer_insets, rect.height, row);
        const int ii = row_inset(inner_insets, inner.height, row - width);
        int end = row + 1;
        while (end < last && row_inset(outer_insets, rect.height, end) == oi &&
               row_inset(inner_insets, inner.height, end - width) == ii)
            ++end;
        const int left_start = rect.x + oi;
        const int left_end = inner.x + ii;  // exclusive
        fill_span_rect(screen, left_start, rect.y + row, left_end - left_start, end - row, pixel);
        const int right_start = inner.right() - ii;
        const int right_end = rect.right() - oi;  // exclusive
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
    draw_panel(screen, rect, fill, border, 18, 3);
    if (label.empty()) return;
    draw_text(screen, font, label, text_color, Anchor::Center, rect.centerx(), rect.centery());
}

std::vector<std::string> wrap_text(const std::string& text, const Font& font, int max_width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        const std::vector<std::string> words = split_words(paragraph);
        if (words.empty()) {
            lines.emplace_back();
        } else {
            std::string line = words.front();
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string candidate = line + " " + words[i];
                if (font.measure(candidate) <= max_width) {
                    line = std::move(candidate);
                } else {
                    lines.push_back(std::move(line));
                    line = words[i];
                }
            }
            lines.push_back(std::move(line));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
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
