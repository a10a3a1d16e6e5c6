// TextMeasure: how wide a line of text is at one size, and the distance
// between the baselines of two lines, in pixels. The fitting of the board's
// prompt and the wrapping of lines ask only this, so they run the same on a
// Font (SDL_ttf, the desktops) and on a table of the page's face made at
// build time (the browser, whose page draws every text itself).
#pragma once

#include <string>

namespace larnivo {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width of the rendered line in pixels; 0 for an empty text.
    virtual int measure(const std::string& text) const = 0;
    // Recommended distance between baselines.
    virtual int line_skip() const = 0;
};

}  // namespace larnivo
