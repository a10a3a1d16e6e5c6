// How the synonym title offers itself to the program. Where the engine keeps
// a list of titles (engine/title_list.h), the title describes itself for it:
// its id, its card in the chooser, its parts for a game, its texts for the
// page, and, listed first, the program's banner, page bundle and frame rate.
// Where the engine runs one title only, the title hands the program a
// TitleProgram of its own instead.
#if __has_include("../../engine/title_list.h")
#include "../../engine/title_list.h"
#define LARNIVO_SYNONYM_LISTED 1
#else
#include "../../engine/title_entry.h"
#endif

#include <cstdio>
#include <memory>
#include <string>

#include "../../engine/platform.h"
#include "constants.h"
#include "game.h"
#include "language.h"
#include "levels.h"
#include "page_texts.h"

namespace larnivo::synonym {

namespace {

// Written with stdio, like the antonym title's banner: no iostreams.
void print_banner() {
    const std::string rule(60, '=');
    const std::string banner = rule + '\n' + GAME_TITLE + '\n' + GAME_SUBTITLE + '\n' + rule + '\n' +
                               "현재 플랫폼: " + get_platform() + '\n';
    std::fputs(banner.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

#ifdef LARNIVO_SYNONYM_LISTED

TitleDescriptor title_descriptor() {
    TitleDescriptor d;
    d.id = "synonym";
    d.name = TITLE_NAME;
    d.line = TITLE_LINE;
    d.make_parts = [] {
        TitleParts parts;
        parts.settings = Game::title_settings();
        parts.constants = title_constants();
        // Every manager of the title shares the program's history, so a game
        // after a switch of titles still asks what the last game did not.
        parts.levels = std::make_unique<LevelManager>();
        parts.texts = std::make_unique<LanguageManager>();
        return parts;
    };
    for (const TextEntry& e : TRANSLATIONS) d.texts.emplace_back(e.key, e.text);
    for (const TextEntry& e : PAGE_TEXTS) d.page_texts.emplace_back(e.key, e.text);
    d.print_banner = print_banner;
    d.page_bundle = BUNDLE_ID;
    d.fps = FPS;
    return d;
}

#else

TitleProgram title_program() {
    TitleProgram program;
    program.make_game = [](EngineOptions options) -> std::unique_ptr<ChoiceGame> {
        return std::make_unique<Game>(std::move(options));
    };
    program.print_banner = print_banner;
    program.page_bundle = BUNDLE_ID;
    program.fps = FPS;
    return program;
}

#endif

}  // namespace larnivo::synonym
