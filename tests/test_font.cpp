// Font's caches: a cached image is exactly what rendering anew gives, the
// cache stays within its bounds and keeps the images used last, widths are
// the measured ones, and with caching off nothing is kept.
#include "shared/font.h"

#include <gtest/gtest.h>

#include "engine/platform_utils.h"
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

class FontCacheTest : public ::testing::Test {
protected:
    void TearDown() override { Font::set_caching(true); }
    std::unique_ptr<Font> font = load_ui_font(34);
};

}  // namespace

TEST_F(FontCacheTest, CachedImageIsTheRenderedOneAndIsKept) {
    for (const std::string text : {"단계 3", "알맞은 것을 골라 주세요.", "'높다' 의 반대말은 무엇일까요?", "A"}) {
        SDL_Surface* cached = font->rendered(text, kInk);
        ASSERT_NE(cached, nullptr) << text;
        SDL_Surface* fresh = font->render(text, kInk);
        EXPECT_TRUE(same_image(cached, fresh)) << text;
        EXPECT_EQ(cached->w, font->measure(text));
        SDL_FreeSurface(fresh);
        EXPECT_EQ(font->rendered(text, kInk), cached) << "drawn again from the cache: " << text;
    }
    // Another colour is another image.
    SDL_Surface* red = font->rendered("단계 3", kOther);
    SDL_Surface* fresh = font->render("단계 3", kOther);
    EXPECT_TRUE(same_image(red, fresh));
    SDL_FreeSurface(fresh);
    EXPECT_TRUE(font->has_cached_image("단계 3", kInk));
    EXPECT_TRUE(font->has_cached_image("단계 3", kOther));
    EXPECT_EQ(font->rendered("", kInk), nullptr);
}

TEST_F(FontCacheTest, StaysWithinItsBoundsAndDropsTheLeastRecentlyUsed) {
    font->rendered("처음", kInk);
    for (std::size_t i = 0; i < Font::kMaxImages + 20; ++i) {
        font->rendered("줄 " + std::to_string(i), kInk);
        font->rendered("처음", kInk);  // used again and again: it stays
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
        SDL_Surface* image = big->rendered(wide + std::to_string(i), kInk);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(big->cached_image_bytes() <= Font::kMaxImageBytes || big->cached_images() == 1);
    }
    EXPECT_GT(big->cached_images(), 0u);
}

TEST_F(FontCacheTest, AllFontsTogetherStayWithinOneBoundAndKeepTheirNewestImage) {
    std::string wide;
    for (int i = 0; i < 8; ++i) wide += "반대말 ";
    auto medium = load_ui_font(49);
    auto large = load_ui_font(67);
    font->rendered("처음", kInk);
    SDL_Surface* kept = nullptr;
    for (int i = 0; i < 12; ++i) {
        const Font& a = (i % 2) ? *medium : *large;
        const Font& b = (i % 2) ? *large : *medium;
        kept = a.rendered(wide + std::to_string(i), kInk);
        SDL_Surface* other = b.rendered(wide + "-" + std::to_string(i), kInk);
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_LE(Font::all_cached_image_bytes(), Font::kMaxAllImageBytes) << i;
        // Rendering with `b` evicted older images, but not `a`'s newest.
        SDL_Surface* fresh = a.render(wide + std::to_string(i), kInk);
        EXPECT_TRUE(same_image(kept, fresh)) << i;
        SDL_FreeSurface(fresh);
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
    SDL_Surface* first = font->rendered("점수 1", kInk);
    ASSERT_NE(first, nullptr);
    SDL_Surface* fresh = font->render("점수 1", kInk);
    EXPECT_TRUE(same_image(first, fresh));
    SDL_FreeSurface(fresh);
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
    SDL_Surface* image = medium->rendered("낮다", kInk);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, alone_medium->measure("낮다"));
}
