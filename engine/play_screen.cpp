/*
 * Paints the question board in layers: panel, prompt, answer buttons, focus ring. The fitter calls
 * back into the play screen for a font at each size it tries, and the drawing takes its font from
 * the same store, so one set of fonts both measures and draws the prompt. The shapes can also be
 * painted alone, by a function that keeps no state.
 */
#include "play_screen.h"

#include <algorithm>

#include "../shared/keyboard_nav.h"
#include "../shared/senior_helpers.h"
#include "resources.h"

namespace larnivo {

namespace {

constexpr int kBoardRadius = 24;

}  // namespace

// The measuring lambda holds this, so a play screen must stay at one address while its fitter is
// in use.
PlayScreen::PlayScreen(const TitleConstants& constants, const Font& option_font)
    : constants_(constants),
      option_font_(option_font),
      fitter_(
          constants, [this](int size) -> const TextMeasure& { return sized_font(size); },
          [] { return Font::caching(); }) {}

Font& PlayScreen::sized_font(int size) {
    auto it = sized_.find(size);
    // Map entries keep their place, so a font reference handed out earlier survives the opening of
    // another size.
    if (it == sized_.end()) it = sized_.emplace(size, load_ui_font(size)).first;
    return *it->second;
}

void PlayScreen::draw(SDL_Surface* screen, const PlayView& play, bool with_texts) {
    const Palette& colors = constants_.colors;
    draw_panel(screen, play.layout.board, colors.WHITE, colors.PANEL_BORDER, kBoardRadius);
    if (with_texts) {
        const FittedPrompt& fitted = fit_prompt(play.layout.prompt, play.prompt);
        draw_wrapped_text(screen, fitted.text, sized_font(fitted.size), colors.BLACK, play.layout.prompt,
                          kPromptLineGap, TextAlign::Center);
    }
    const std::vector<Rect>& rects = play.layout.options;
    // Stops at the shorter list: four rectangles with three options give three buttons.
    for (std::size_t i = 0; i < rects.size() && i < play.options.size(); ++i)
        draw_button(screen, rects[i], with_texts ? play.options[i] : std::string(), option_font_, colors.WHITE,
                    colors.PANEL_BORDER, colors.BLACK);
    // Drawn last so that the ring lies over the button; a focus of -1 draws none.
    if (play.focus >= 0 && play.focus < static_cast<int>(rects.size()))
        draw_rect_focus(screen, rects[play.focus], colors.ACCENT);
}

void draw_play_board(SDL_Surface* screen, const PlayView& play, const Palette& colors) {
    draw_panel(screen, play.layout.board, colors.WHITE, colors.PANEL_BORDER, kBoardRadius);
    // An answer button without its label is its panel alone.
    const std::vector<Rect>& rects = play.layout.options;
    for (std::size_t i = 0; i < rects.size() && i < play.options.size(); ++i)
        draw_panel(screen, rects[i], colors.WHITE, colors.PANEL_BORDER, kButtonRadius, kButtonBorderWidth);
    if (play.focus >= 0 && play.focus < static_cast<int>(rects.size()))
        draw_rect_focus(screen, rects[play.focus], colors.ACCENT);
}

}  // namespace larnivo
