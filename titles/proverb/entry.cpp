// How the proverb title is listed: its id, its card in the chooser, its
// parts for a game, its texts for the page, and (listed first) the
// program's banner, page bundle and frame rate.
#include "../../engine/title_list.h"

#include <memory>
#include <string>

#include "constants.h"
#include "game.h"
#include "language.h"
#include "levels.h"
#include "page_texts.h"

namespace larnivo::proverb {

TitleDescriptor title_descriptor() {
    TitleDescriptor d;
    d.id = "proverb";
    d.name = TITLE_NAME;
    d.line = TITLE_LINE;
    d.make_parts = [] {
        TitleParts parts;
        parts.settings = Game::title_settings();
        parts.constants = title_constants();
        // The process-wide memory of asked sayings: a game after a switch of
        // titles still avoids the questions of the game before.
        parts.levels = std::make_unique<LevelManager>();
        parts.texts = std::make_unique<LanguageManager>();
        return parts;
    };
    d.make_settings = [] { return Game::title_settings(); };
    d.make_texts = [] { return std::unique_ptr<TextSource>(std::make_unique<LanguageManager>()); };
    d.constants_for = [](int width, int height) { return title_constants_for(width, height); };
    for (const TextEntry& e : TRANSLATIONS) d.texts.emplace_back(e.key, e.text);
    for (const TextEntry& e : PAGE_TEXTS) d.page_texts.emplace_back(e.key, e.text);
    d.print_banner = [] { print_title_banner(GAME_TITLE, GAME_SUBTITLE); };
    d.page_bundle = BUNDLE_ID;
    d.fps = FPS;
    return d;
}

}  // namespace larnivo::proverb
