// The list of the titles, in the order titles/titles.cmake names them, and
// what the program takes from it: the titles with the texts they share, and
// the first title's banner, page bundle and frame rate.
#include "../engine/title_entry.h"
#include "series_texts.h"

#define LARNIVO_TITLE(id) \
    namespace larnivo::id { \
    TitleDescriptor title_descriptor(); \
    }
#include "title_list.inc"
#undef LARNIVO_TITLE

namespace larnivo {

TitleProgram title_program() {
    TitleProgram program;
    program.titles.titles = {
#define LARNIVO_TITLE(id) id::title_descriptor(),
#include "title_list.inc"
#undef LARNIVO_TITLE
    };
    for (const SeriesText& t : SERIES_TEXTS) program.titles.shared_texts.emplace_back(t.key, t.text);
    const TitleDescriptor& first = program.titles.titles.front();
    program.print_banner = first.print_banner;
    program.page_bundle = first.page_bundle;
    program.fps = first.fps;
    return program;
}

}  // namespace larnivo
