// Every prompt the game fits into the board's box, title by title, as the
// titles' levels make them: the texts whose widths the browser build's
// table of the page's face must hold (tools/face_metrics.cpp makes the
// table, tools/face_metrics_check.cpp holds it against SDL_ttf).
#pragma once

#include <string>
#include <vector>

#include "engine/title_contract.h"
#include "shared/rect.h"

namespace larnivo {

struct PromptInBox {
    Rect box;
    std::string prompt;
};

struct TitlePrompts {
    std::string id;
    TitleConstants constants;
    std::vector<PromptInBox> prompts;  // each once, in the order first asked
};

// Each title's levels are played through again and again (the questions of
// a level are drawn from more than it asks) until five rounds in a row ask
// nothing new.
std::vector<TitlePrompts> every_fitted_prompt();

}  // namespace larnivo
