// The desktops: the game's renderer with its fonts, which the page's overlay
// (run there by the tests) measures the prompt with too.
#include "choice_engine.h"
#include "platform.h"
#include "resources.h"
#include "ui.h"

namespace larnivo {

std::unique_ptr<UIRenderer> make_ui_renderer(SDL_Surface* screen, const TextSource& texts,
                                             const TitleConstants& constants) {
    return std::make_unique<UIRenderer>(screen, texts, constants);
}

void render_menu_ahead(const TextSource& texts, const TitleConstants& constants, bool title_button) {
    prepare_ui_fonts_ahead(first_menu_texts(texts, constants, title_button));
}

std::function<const TextMeasure&(int size)> page_text_measures(ChoiceGame& game) {
    return [&game](int size) -> const TextMeasure& { return game.ui_renderer().play_screen().sized_font(size); };
}

}  // namespace larnivo
