// The browser: no renderer of the game's own and no font. The page draws
// every text; the prompt is fitted with the table of the page's face, made
// at build time (tools/face_metrics) and linked into the browser's programs.
#include <map>

#include "../shared/face_metrics.h"
#include "choice_engine.h"
#include "platform.h"
#include "ui.h"

namespace larnivo {

std::unique_ptr<UIRenderer> make_ui_renderer(SDL_Surface*, const TextSource&, const TitleConstants&) {
    return nullptr;
}

void render_menu_ahead(const TextSource&, const TitleConstants&, bool) {}

std::function<const TextMeasure&(int size)> page_text_measures(ChoiceGame&) {
    return [](int size) -> const TextMeasure& {
        // One measure per size, for the life of the program.
        static std::map<int, FaceMeasure> measures;
        auto it = measures.find(size);
        if (it == measures.end()) it = measures.emplace(size, FaceMeasure(page_face_metrics(), size)).first;
        return it->second;
    };
}

}  // namespace larnivo
