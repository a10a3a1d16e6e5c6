// The real program with a second title of the tests' own making listed
// after the antonym (tests/support/test_titles.h), for the real-window tests
// of the chooser (tests/window/titles) while the program lists one title:
// the program's own entry (engine/main_desktop.cpp) and this list in place
// of titles/titles.cpp.
#include "engine/title_entry.h"
#include "tests/support/test_titles.h"
#include "titles/series_texts.h"

namespace larnivo {
namespace antonym {
TitleDescriptor title_descriptor();
}

TitleProgram title_program() {
    TitleProgram program;
    program.titles.titles = {antonym::title_descriptor(),
                             testing_support::test_title(ScreenSize{SCREEN_WIDTH, SCREEN_HEIGHT})};
    for (const SeriesText& t : SERIES_TEXTS) program.titles.shared_texts.emplace_back(t.key, t.text);
    const TitleDescriptor& first = program.titles.titles.front();
    program.print_banner = first.print_banner;
    program.page_bundle = first.page_bundle;
    program.fps = first.fps;
    return program;
}

}  // namespace larnivo
