// Keyboard focus among a set of rectangles: which one the arrow keys move to,
// and the ring drawn around the focused one.
#pragma once

#include <SDL.h>

#include <vector>

#include "rect.h"

namespace larnivo {

// Index of the rectangle that receives the focus when `key` (an arrow key
// code) is pressed while `current_index` has it. The nearest rectangle whose
// centre lies strictly in that direction wins; at an edge the focus stays.
// An index outside the sequence counts as 0; an empty sequence gives 0.
int move_rect_focus(const std::vector<Rect>& rects, int current_index, SDL_Keycode key);

// Rounded outline `width` pixels thick around `rect` grown by `padding` on
// every side; nothing is filled.
void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Color color, int padding = 6, int width = 4,
                     int radius = 18);

}  // namespace larnivo
