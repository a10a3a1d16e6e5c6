// The play screen's drawing: the question board with its prompt fitted into
// it (prompt_fit.h, measured with the game's fonts), the answer buttons and
// the focus ring. The fonts of the sizes tried are opened on first use and
// kept for the run. The board's shapes alone (draw_play_board) need no font:
// the browser draws them under the page's texts.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "../shared/font.h"
#include "frame_view.h"
#include "prompt_fit.h"
#include "title_contract.h"

namespace larnivo {

class PlayScreen {
public:
    // `option_font` (the medium font) outlives the play screen.
    PlayScreen(const TitleConstants& constants, const Font& option_font);

    using FittedPrompt = larnivo::FittedPrompt;
    const FittedPrompt& fit_prompt(const Rect& box, const std::string& text) { return fitter_.fit(box, text); }
    // The size the prompt is drawn at in its box.
    int fitted_size(const Rect& box, const std::string& text) { return fit_prompt(box, text).size; }
    Font& sized_font(int size);
    // Another title's constants of the same screen size and type scale.
    void set_constants(const TitleConstants& constants) {
        constants_ = constants;
        fitter_.set_constants(constants);
    }

    // The board, then the prompt (when `with_texts`), the buttons (with their
    // labels when `with_texts`) and the focus ring.
    void draw(SDL_Surface* screen, const PlayView& play, bool with_texts);

    // Fonts opened for prompt sizes, by size.
    const std::map<int, std::unique_ptr<Font>>& opened_sizes() const { return sized_; }

private:
    TitleConstants constants_;
    const Font& option_font_;
    std::map<int, std::unique_ptr<Font>> sized_;
    PromptFitter fitter_;
};

// The board, the answer buttons' panels and the focus ring, without any
// text: what the play screen draws under its texts.
void draw_play_board(SDL_Surface* screen, const PlayView& play, const Palette& colors);

}  // namespace larnivo
