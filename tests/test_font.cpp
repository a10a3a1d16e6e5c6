// Font's caches: a text drawn, first or from the cache, is exactly the
// rendered image blitted, the
// cache stays within its bounds and keeps the images used last, widths are
// the measured ones, and with caching off nothing is kept.
#include "shared/font.h"

#include <gtest/gtest.h>

#include "engine/platform.h"
#include "engine/resources.h"
#include "support/pixel_support.h"

using namespace pixel_support;

namespace {

constexpr Color kInk{48, 50, 62};
constexpr Color kOther{215, 95, 95};

// Same size and the same bytes of every row (colour and alpha).
bool same_image(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    const int row = a->w * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        if (SDL_memcmp(static_cast<const Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch,
                       static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch, row) != 0)
            return false;
    return true;
}

// A background with a different colour in every pixel, so that any pixel
// blended wrongly shows.
SurfacePtr patterned(int w, int h, Uint32 format) {
    SurfacePtr s = make_surface(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Rect p{x, y, 1, 1};
            SDL_FillRect(s.get(), &p, SDL_MapRGBA(s->format, (x * 7) & 255, (y * 5) & 255, (x + y) & 255, 255));
        }
    return s;
}

SurfacePtr copy_of(SDL_Surface* s) {
    return SurfacePtr(SDL_ConvertSurfaceFormat(s, s->format->format, 0));
}

class FontCacheTest : public ::testing::Test {
protected:
    void TearDown() override { Font::set_caching(true); }
    // Draws `text` with `f` onto a scratch target.
    bool draw(const Font& f, const std::string& text, Color color = kInk) {
        return f.draw(target.get(), text, color, 0, 0);
    }
    std::unique_ptr<Font> font = load_ui_font(34);
    SurfacePtr target = make_surface(400, 100);
};

}  // namespace

TEST_F(FontCacheTest, DrawsTheRenderedImageFirstTimeAndFromTheCache) {
    struct Case {
        int size;  // 67 px is taller than one strip of the cached drawing
        std::string text;
        Color color;
        int x, y;  // where the image's top-left corner goes
    };
    const std::vector<Case> cases = {
        {34, "단계 3", kInk, 12, 9},
        {34, "'높다' 의 반대말은 무엇일까요?", kOther, 30, 40},
        {67, "정답입니다!", kInk, 5, 20},
        {67, "반대말", kOther, -23, -31},   // cut off at the top left
        {67, "낮다 높다", kInk, 150, 70},    // cut off at the bottom right
        {34, "A", kInk, 0, 0},
    };
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (const bool clipped : {false, true}) {
            const SurfacePtr background = patterned(240, 120, format);
            SDL_Rect clip{20, 25, 170, 60};
            // Fonts with empty caches, so that the first draw renders.
            auto small = load_ui_font(34);
            auto large = load_ui_font(67);
            for (const Case& c : cases) {
                const Font& f = c.size == 34 ? *small : *large;
                const std::string what = c.text + " at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                                         (clipped ? " clipped" : "") + " onto " + SDL_GetPixelFormatName(format);
                // The reference: the rendered image blitted as it is.
                SurfacePtr expected = copy_of(background.get());
                if (clipped) SDL_SetClipRect(expected.get(), &clip);
                SDL_Surface* image = f.render(c.text, c.color);
                ASSERT_NE(image, nullptr) << what;
                SDL_Rect dst{c.x, c.y, image->w, image->h};
                SDL_BlitSurface(image, nullptr, expected.get(), &dst);
                SDL_FreeSurface(image);
                // Twice: rendered and kept, then drawn from what was kept.
                for (const bool cached : {false, true}) {
                    SurfacePtr drawn = copy_of(background.get());
                    if (clipped) SDL_SetClipRect(drawn.get(), &clip);
                    EXPECT_EQ(f.has_cached_image(c.text, c.color), cached) << what;
                    ASSERT_TRUE(f.draw(drawn.get(), c.text, c.color, c.x, c.y)) << what;
                    EXPECT_TRUE(f.has_cached_image(c.text, c.color)) << what;
                    EXPECT_TRUE(same_pixels(drawn.get(), expected.get())) << (cached ? "cached: " : "first: ") << what;
                }
            }
        }
    }
    // Another colour is another image; an empty text draws nothing.
    ASSERT_TRUE(draw(*font, "단계 3"));
    EXPECT_TRUE(font->has_cached_image("단계 3", kInk));
    EXPECT_FALSE(font->has_cached_image("단계 3", kOther));
    EXPECT_FALSE(draw(*font, ""));
}

TEST_F(FontCacheTest, StaysWithinItsBoundsAndDropsTheLeastRecentlyUsed) {
    draw(*font, "처음");
    for (std::size_t i = 0; i < Font::kMaxImages + 20; ++i) {
        draw(*font, "줄 " + std::to_string(i));
        draw(*font, "처음");  // used again and again: it stays
        EXPECT_LE(font->cached_images(), Font::kMaxImages);
    }
    EXPECT_EQ(font->cached_images(), Font::kMaxImages);
    EXPECT_TRUE(font->has_cached_image("처음", kInk));
    EXPECT_FALSE(font->has_cached_image("줄 0", kInk));
    EXPECT_TRUE(font->has_cached_image("줄 " + std::to_string(Font::kMaxImages + 19), kInk));

    // Large images are bounded by their bytes; the newest always stays.
    std::string wide;
    for (int i = 0; i < 120; ++i) wide += "반대말 ";
    auto big = load_ui_font(67);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(draw(*big, wide + std::to_string(i)));
        EXPECT_TRUE(big->cached_image_bytes() <= Font::kMaxImageBytes || big->cached_images() == 1);
    }
    EXPECT_GT(big->cached_images(), 0u);
}

TEST_F(FontCacheTest, AllFontsTogetherStayWithinOneBoundAndKeepTheirNewestImage) {
    std::string wide;
    for (int i = 0; i < 8; ++i) wide += "반대말 ";
    auto medium = load_ui_font(49);
    auto large = load_ui_font(67);
    draw(*font, "처음");
    for (int i = 0; i < 12; ++i) {
        const Font& a = (i % 2) ? *medium : *large;
        const Font& b = (i % 2) ? *large : *medium;
        ASSERT_TRUE(draw(a, wide + std::to_string(i)));
        ASSERT_TRUE(draw(b, wide + "-" + std::to_string(i)));
        EXPECT_LE(Font::all_cached_image_bytes(), Font::kMaxAllImageBytes) << i;
        // Drawing with `b` evicted older images, but not `a`'s newest.
        EXPECT_TRUE(a.has_cached_image(wide + std::to_string(i), kInk)) << i;
    }
    // The small font's one image, its newest, stays through all of that;
    // the least recently used of the others went.
    EXPECT_TRUE(font->has_cached_image("처음", kInk));
    EXPECT_FALSE(large->has_cached_image(wide + "0", kInk));
    EXPECT_TRUE(large->has_cached_image(wide + "-11", kInk));
    EXPECT_TRUE(medium->has_cached_image(wide + "11", kInk));

    // A Font gone gives its share back.
    const std::size_t before = Font::all_cached_image_bytes();
    const std::size_t own = medium->cached_image_bytes();
    medium.reset();
    EXPECT_EQ(Font::all_cached_image_bytes(), before - own);
}

TEST_F(FontCacheTest, WidthsAreTheMeasuredOnesWithOrWithoutCaching) {
    for (const std::string text : {"문항 2 / 6", "점수 0", "낱말의 반대말을 골라 보세요.", " "}) {
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font->raw(), text.c_str(), &w, &h), 0);
        EXPECT_EQ(font->measure(text), w) << text;
        EXPECT_EQ(font->measure(text), w) << "again: " << text;
        Font::set_caching(false);
        EXPECT_EQ(font->measure(text), w) << "uncached: " << text;
        Font::set_caching(true);
    }
    EXPECT_EQ(font->measure(""), 0);
}

TEST_F(FontCacheTest, WithCachingOffEveryImageIsRenderedAnew) {
    Font::set_caching(false);
    // Drawn as the rendered image is blitted, and nothing kept.
    const SurfacePtr background = patterned(200, 60, SDL_PIXELFORMAT_RGB888);
    SurfacePtr expected = copy_of(background.get());
    SDL_Surface* image = font->render("점수 1", kInk);
    ASSERT_NE(image, nullptr);
    SDL_Rect dst{4, 3, image->w, image->h};
    SDL_BlitSurface(image, nullptr, expected.get(), &dst);
    SDL_FreeSurface(image);
    for (int round = 0; round < 2; ++round) {
        SurfacePtr drawn = copy_of(background.get());
        ASSERT_TRUE(font->draw(drawn.get(), "점수 1", kInk, 4, 3));
        EXPECT_TRUE(same_pixels(drawn.get(), expected.get())) << round;
    }
    EXPECT_EQ(font->cached_images(), 0u);
    EXPECT_FALSE(font->has_cached_image("점수 1", kInk));
}

TEST_F(FontCacheTest, SizesOfOneFaceShareItAndDrawAsIfOpenedAlone) {
    auto medium = load_ui_font(49);
    auto large = load_ui_font(67);
    EXPECT_TRUE(font->shares_face_with(*medium));
    EXPECT_TRUE(font->shares_face_with(*large));
    // Faces opened alone, one per size.
    Font::set_caching(false);
    auto alone_small = load_ui_font(34);
    auto alone_medium = load_ui_font(49);
    Font::set_caching(true);
    EXPECT_FALSE(alone_small->shares_face_with(*font));
    EXPECT_FALSE(alone_small->shares_face_with(*alone_medium));

    // Used in turn, each size measures, spaces and renders as its own face.
    for (int round = 0; round < 2; ++round) {
        for (const std::string text : {"단계 3", "'높다' 의 반대말은 무엇일까요?", "정답입니다!"}) {
            for (const auto& [shared, alone] : {std::pair{font.get(), alone_small.get()},
                                                std::pair{medium.get(), alone_medium.get()}}) {
                EXPECT_EQ(shared->height(), alone->height());
                EXPECT_EQ(shared->line_skip(), alone->line_skip());
                EXPECT_EQ(shared->measure(text + std::to_string(round)), alone->measure(text + std::to_string(round)));
                SDL_Surface* a = shared->render(text, kInk);
                SDL_Surface* b = alone->render(text, kInk);
                EXPECT_TRUE(same_image(a, b)) << text << " at " << shared->size();
                SDL_FreeSurface(a);
                SDL_FreeSurface(b);
            }
        }
    }
    // The face outlives any one of the Fonts on it.
    font.reset();
    large.reset();
    EXPECT_EQ(medium->height(), alone_medium->height());
    SDL_Surface* image = medium->render("낮다", kInk);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, alone_medium->measure("낮다"));
    SDL_FreeSurface(image);
    EXPECT_TRUE(draw(*medium, "낮다"));
}
