#include "play_screen.h"

#include <algorithm>

#include "../shared/keyboard_nav.h"
#include "../shared/senior_helpers.h"
#include "resources.h"

namespace larnivo {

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

int PlayScreen::floor_size() const {
    return std::max(kFittedFloorMin, static_cast<int>(constants_.font_size_small * 0.9));
}

// The largest size at which the wrapped lines fit the box, or the floor.
int PlayScreen::wrapped_size(const Rect& box, const std::string& text) {
    const int floor = floor_size();
    int size = constants_.font_size_medium;
    while (size > floor) {
        const Font& font = sized_font(size);
        const int lines = static_cast<int>(wrap_text(text, font, box.width).size());
        const int block = lines * (font.line_skip() + kPromptLineGap) - kPromptLineGap;
        if (block <= box.height) break;
        size -= kFittedSizeStep;
    }
    return size;
}

const PlayScreen::FittedPrompt& PlayScreen::fit_prompt(const Rect& box, const std::string& text) {
    // The search depends only on the text and the box (the fonts stay for
    // the run), so the same prompt keeps its size without a new search.
    if (Font::caching() && fitted_.size > 0 && box == fitted_box_ && text == fitted_text_) return fitted_;
    fitted_text_ = text;
    fitted_box_ = box;
    fitted_ = FittedPrompt{0, text};
    const int floor = floor_size();
    const bool breaks_of_its_own = text.find('\n') != std::string::npos;
    if (!breaks_of_its_own) {
        for (int size = constants_.font_size_medium; size >= floor; size -= kFittedSizeStep) {
            const Font& font = sized_font(size);
            if (font.measure(text) <= box.width && font.line_skip() <= box.height) {
                fitted_.size = size;
                return fitted_;
            }
        }
    }
    // Two lines, broken at the space that leaves the longer line shortest
    // (measured at the floor size, the one every size scales from alike).
    std::size_t best = std::string::npos;
    if (!breaks_of_its_own) {
        const Font& measure = sized_font(floor);
        int best_width = 0;
        for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
            const int width = std::max(measure.measure(text.substr(0, at)), measure.measure(text.substr(at + 1)));
            if (at > 0 && at + 1 < text.size() && (best == std::string::npos || width < best_width)) {
                best = at;
                best_width = width;
            }
        }
    }
    if (best == std::string::npos) {
        fitted_.size = wrapped_size(box, text);
        return fitted_;
    }
    const std::string first = text.substr(0, best);
    const std::string second = text.substr(best + 1);
    fitted_.text = first + "\n" + second;
    fitted_.size = floor;
    for (int size = constants_.font_size_medium; size >= floor; size -= kFittedSizeStep) {
        const Font& font = sized_font(size);
        const int block = 2 * (font.line_skip() + kPromptLineGap) - kPromptLineGap;
        if (font.measure(first) <= box.width && font.measure(second) <= box.width && block <= box.height) {
            fitted_.size = size;
            break;
        }
    }
    return fitted_;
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
    for (std::size_t i = 0; i < rects.size() && i < play.options.size(); ++i)
        draw_button(screen, rects[i], with_texts ? play.options[i] : std::string(), option_font_, colors.WHITE,
                    colors.PANEL_BORDER, colors.BLACK);
    if (play.focus >= 0 && play.focus < static_cast<int>(rects.size()))
        draw_rect_focus(screen, rects[play.focus], colors.ACCENT);
}

}  // namespace larnivo
