#include "play_screen.h"

#include <algorithm>

#include "../shared/keyboard_nav.h"
#include "../shared/senior_helpers.h"
#include "resources.h"

namespace {

constexpr int kBoardRadius = 24;
constexpr int kFittedSizeStep = 2;
constexpr int kFittedFloorMin = 20;

}  // namespace

PlayScreen::PlayScreen(const TitleConstants& constants, const Font& option_font)
    : constants_(constants), option_font_(option_font) {}

Font& PlayScreen::sized_font(int size) {
    auto it = sized_.find(size);
    if (it == sized_.end()) it = sized_.emplace(size, load_ui_font(size)).first;
    return *it->second;
}

int PlayScreen::fitted_size(const Rect& box, const std::string& text) {
    // The search depends only on the text and the box (the fonts stay for
    // the run), so the same prompt keeps its size without a new search.
    if (Font::caching() && fitted_size_ > 0 && box == fitted_box_ && text == fitted_text_) return fitted_size_;
    const int floor = std::max(kFittedFloorMin, static_cast<int>(constants_.font_size_small * 0.9));
    int size = constants_.font_size_medium;
    while (size > floor) {
        const Font& font = sized_font(size);
        const int lines = static_cast<int>(wrap_text(text, font, box.width).size());
        const int block = lines * (font.line_skip() + kPromptLineGap) - kPromptLineGap;
        if (block <= box.height) break;
        size -= kFittedSizeStep;
    }
    fitted_text_ = text;
    fitted_box_ = box;
    fitted_size_ = size;
    return size;
}

void PlayScreen::draw(SDL_Surface* screen, const PlayView& play, bool with_texts) {
    const Palette& colors = constants_.colors;
    draw_panel(screen, play.layout.board, colors.WHITE, colors.PANEL_BORDER, kBoardRadius);
    if (with_texts) {
        const int size = fitted_size(play.layout.prompt, play.prompt);
        draw_wrapped_text(screen, play.prompt, sized_font(size), colors.BLACK, play.layout.prompt, kPromptLineGap,
                          TextAlign::Center);
    }
    const std::vector<Rect>& rects = play.layout.options;
    for (std::size_t i = 0; i < rects.size() && i < play.options.size(); ++i)
        draw_button(screen, rects[i], with_texts ? play.options[i] : std::string(), option_font_, colors.WHITE,
                    colors.PANEL_BORDER, colors.BLACK);
    if (play.focus >= 0 && play.focus < static_cast<int>(rects.size()))
        draw_rect_focus(screen, rects[play.focus], colors.ACCENT);
}
