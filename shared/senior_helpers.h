// Drawing helpers every screen shares: the 2-D primitives (rounded
// rectangles and outlines, text placed by an anchor, translucent fill) and
// the panel, button and wrapped-text operations built on them. Every call
// draws at once onto the surface it is given; nothing is kept between calls.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "font.h"
#include "rect.h"
#include "text_lines.h"

namespace larnivo {

enum class Anchor { Center, MidLeft, MidTop, TopRight, TopLeft };
enum class TextAlign { Center, Left };

// --- primitives ---------------------------------------------------------
void fill_screen(SDL_Surface* screen, Color color);
// Every pixel of `rect` takes the colour, each corner cut to a quarter circle.
void fill_rounded_rect(SDL_Surface* screen, const Rect& rect, Color color, int radius);
// A band `width` pixels wide lying inside `rect`, following its rounded edge.
void draw_rounded_outline(SDL_Surface* screen, const Rect& rect, Color color, int width, int radius);
// Every pixel blended toward the colour: c * alpha / 255 + p * (255 - alpha) / 255.
void fill_translucent(SDL_Surface* screen, Color color, int alpha);
// Renders `text` and places its box by the anchor; returns the box drawn
// (width 0 for an empty text, which draws nothing).
Rect draw_text(SDL_Surface* screen, const Font& font, const std::string& text, Color color, Anchor anchor, int ax,
               int ay);

// --- shared operations ----------------------------------------------------
void draw_panel(SDL_Surface* screen, const Rect& rect, Color fill, Color border, int radius = 20,
                int border_width = 2);
// An answer or menu button's panel: its corner radius and border width.
inline constexpr int kButtonRadius = 18;
inline constexpr int kButtonBorderWidth = 3;
void draw_button(SDL_Surface* screen, const Rect& rect, const std::string& label, const Font& font, Color fill,
                 Color border, Color text_color);
void draw_wrapped_text(SDL_Surface* screen, const std::string& text, const Font& font, Color color, const Rect& rect,
                       int line_gap = 8, TextAlign align = TextAlign::Center);

}  // namespace larnivo
