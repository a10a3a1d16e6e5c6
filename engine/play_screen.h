// The play screen's drawing: the question board with its prompt fitted into
// it, the answer buttons and the focus ring.
//
// The prompt takes the largest size, from the medium size down in steps of
// two pixels, at which its wrapped lines fit the prompt box; the fonts of
// those sizes are opened on first use and kept for the run.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "../shared/font.h"
#include "frame_view.h"
#include "title_contract.h"

namespace larnivo {

class PlayScreen {
public:
    // `option_font` (the medium font) outlives the play screen.
    PlayScreen(const TitleConstants& constants, const Font& option_font);

    // The size the prompt is drawn at in its box.
    int fitted_size(const Rect& box, const std::string& text);
    Font& sized_font(int size);
    // Another title's constants of the same screen size and type scale.
    void set_constants(const TitleConstants& constants) { constants_ = constants; }

    // The board, then the prompt (when `with_texts`), the buttons (with their
    // labels when `with_texts`) and the focus ring.
    void draw(SDL_Surface* screen, const PlayView& play, bool with_texts);

    // Fonts opened for prompt sizes, by size.
    const std::map<int, std::unique_ptr<Font>>& opened_sizes() const { return sized_; }

private:
    TitleConstants constants_;
    const Font& option_font_;
    std::map<int, std::unique_ptr<Font>> sized_;
    // The size search of the last prompt fitted: its text, box and size.
    std::string fitted_text_;
    Rect fitted_box_;
    int fitted_size_ = 0;
};

// Line gap of a prompt's wrapped lines, in pixels.
inline constexpr int kPromptLineGap = 8;

}  // namespace larnivo
