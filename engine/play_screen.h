// The play screen's drawing: the question board with its prompt fitted into
// it, the answer buttons and the focus ring.
//
// The prompt takes the largest size, from the medium size down in steps of
// two pixels, at which it fits the prompt box on one line. A prompt that fits
// one line at none of these sizes (a long proverb) is broken into two lines
// at the space that makes them most even, and takes the largest size at
// which both lines fit. A prompt that has no space to break at, or has line
// breaks of its own, takes the largest size at which its wrapped lines fit.
// The fonts of the sizes tried are opened on first use and kept for the run.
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

    // The prompt as drawn in its box: its size, and its text with the line
    // break put in ('\n') when it is broken into two lines.
    struct FittedPrompt {
        int size = 0;
        std::string text;
    };
    const FittedPrompt& fit_prompt(const Rect& box, const std::string& text);
    // The size the prompt is drawn at in its box.
    int fitted_size(const Rect& box, const std::string& text) { return fit_prompt(box, text).size; }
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
    int wrapped_size(const Rect& box, const std::string& text);
    int floor_size() const;

    // The search of the last prompt fitted: its text, box and result.
    std::string fitted_text_;
    Rect fitted_box_;
    FittedPrompt fitted_;
};

// Line gap of a prompt's wrapped lines, in pixels.
inline constexpr int kPromptLineGap = 8;

}  // namespace larnivo
