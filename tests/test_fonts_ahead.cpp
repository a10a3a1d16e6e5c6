// The menu's texts rendered ahead of need while the window opens: the list
// is what the menu draws, the Fonts made ahead are handed out with what they
// rendered, and a game made with them shows the same pixels as without.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/title_entry.h"
#include "engine/ui.h"
#include "shared/senior_helpers.h"
#include "support/pixel_support.h"
#include "support/test_support.h"

using namespace larnivo;
using namespace pixel_support;
using namespace testing_support;

namespace {

const Font& font_of_size(UIRenderer& ui, int size) {
    for (const Font* f : {ui.font_large.get(), ui.font_medium.get(), ui.font_small.get()})
        if (f->size() == size) return *f;
    ADD_FAILURE() << "no font of size " << size;
    return *ui.font_small;
}

}  // namespace

// Every text of the list is one the menu's first frame drew, at that size
// and in that colour: the renderer's Fonts hold its image.
TEST(FontsAhead, ListIsWhatTheMenuDraws) {
    for (const ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}}) {
        HeadlessGame h(size);
        h.frame(true);
        ASSERT_EQ(h.game->fields().state, "menu");
        UIRenderer& ui = h.game->ui_renderer();
        const std::vector<DrawnText> texts = first_menu_texts(h.game->texts(), h.game->constants(), false);
        ASSERT_GE(texts.size(), 6u);
        for (const DrawnText& t : texts)
            EXPECT_TRUE(font_of_size(ui, t.size).has_cached_image(t.text, t.color))
                << t.text << " at " << t.size << " on " << size.width << "x" << size.height;
    }
}

// The Fonts made ahead come out of load_ui_font with their images, and draw
// what a Font opened afresh draws; a size not made ahead opens afresh, and
// the Fonts left over are let go.
TEST(FontsAhead, FontsMadeAheadAreHandedOutWithTheirImages) {
    const Color ink{20, 30, 40};
    prepare_ui_fonts_ahead({{41, "어서 오세요", ink}, {41, "시작하기", ink}, {29, "게임 안내", ink}});
    const std::unique_ptr<Font> ahead = load_ui_font(41);
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->size(), 41);
    EXPECT_TRUE(ahead->has_cached_image("어서 오세요", ink));
    EXPECT_TRUE(ahead->has_cached_image("시작하기", ink));

    Font::set_caching(false);  // a face of its own, nothing kept
    const std::unique_ptr<Font> fresh = load_ui_font(41);
    Font::set_caching(true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->shares_face_with(*ahead));
    for (const std::string text : {"어서 오세요", "시작하기"}) {
        auto a = make_surface(400, 80);
        auto b = make_surface(400, 80);
        fill(a.get(), Color{250, 250, 250});
        fill(b.get(), Color{250, 250, 250});
        ASSERT_TRUE(ahead->draw(a.get(), text, ink, 5, 5));
        ASSERT_TRUE(fresh->draw(b.get(), text, ink, 5, 5));
        EXPECT_TRUE(same_pixels(a.get(), b.get())) << text;
        EXPECT_EQ(ahead->measure(text), fresh->measure(text)) << text;
    }

    // 33 was not made ahead: opened now, without images; 29 goes with it.
    const std::unique_ptr<Font> other = load_ui_font(33);
    EXPECT_EQ(other->size(), 33);
    EXPECT_EQ(other->cached_images(), 0u);
    EXPECT_EQ(load_ui_font(29)->cached_images(), 0u);
}

// The program's way of making its game, with the menu rendered ahead, shows
// the same first frame as without (whether or not the sizes were guessed
// right: under the dummy video driver the desktop is smaller).
TEST(FontsAhead, FirstMenuIsTheSameWithTextsRenderedAhead) {
    const TitleProgram program = title_program();
    const std::filesystem::path dir = make_temp_dir("ahead");
    SurfacePtr frames[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        EngineOptions options;
        options.open_window = false;
        options.log_dir = (dir / std::to_string(ahead)).string();
        options.render_first_menu_ahead = ahead == 1;
        options.speech = std::make_shared<RecordingSpeech>();
        const std::unique_ptr<ChoiceGame> game = make_game_of_titles(program.titles, options);
        game->draw();
        ASSERT_EQ(game->fields().state, "menu");
        frames[ahead].reset(SDL_ConvertSurface(game->screen(), game->screen()->format, 0));
        ASSERT_TRUE(frames[ahead]);
    }
    EXPECT_TRUE(same_pixels(frames[0].get(), frames[1].get()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
