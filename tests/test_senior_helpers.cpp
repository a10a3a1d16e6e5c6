// Drawing helpers on off-screen surfaces: the shapes of the rounded
// rectangles and outlines, the translucent blend, text placement by anchors,
// and line wrapping and block placement measured with a real font.
#include "shared/senior_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/font_lookup.h"
#include "shared/keyboard_nav.h"
#include "support/pixel_support.h"

using namespace larnivo;

using namespace pixel_support;

namespace {

constexpr Color kBg{247, 250, 252};
constexpr Color kFill{255, 255, 255};
constexpr Color kBorder{150, 182, 206};
constexpr Color kInk{48, 50, 62};

// The built-in face: a real Hangul font that every build has.
const Font& test_font(int size) {
    // One font per size, opened at first use and kept until the program ends, so the reference
    // returned stays valid. The size is the index and has to lie between 0 and 127. A font that
    // cannot be opened throws, which GoogleTest reports as a failure of the running test.
    static std::unique_ptr<Font> fonts[128];
    std::unique_ptr<Font>& f = fonts[size];
    if (!f) f = font_lookup::open_default_font(size);
    if (!f) throw std::runtime_error("no built-in font");
    return *f;
}

// Compares the surface with the ideal shape and wants no differing pixel. The ground around the
// shape is taken to be kBg, so a test has to fill its surface with that colour before drawing.
void expect_panel_shape(const SDL_Surface* s, const Rect& rect, int radius, int width, Color fill_color,
                        Color border_color) {
    EXPECT_EQ(panel_mismatches(s, rect, radius, width, fill_color, border_color, kBg), 0);
}

// Thickness of the border colour met walking from (x, y) by (dx, dy).
int run_length(const SDL_Surface* s, int x, int y, int dx, int dy, Color c) {
    // Gives 0 when the first pixel already has another colour, and stops at the surface's edge. At
    // least one of dx and dy must not be 0, or a matching pixel would keep the loop going for
    // ever.
    int n = 0;
    while (x >= 0 && y >= 0 && x < s->w && y < s->h && pixel(s, x, y) == c) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

}  // namespace

TEST(RoundedShapes, FilledRectMatchesQuarterCircleCorners) {
    struct Case {
        Rect rect;
        int radius;
    };
    // Radius 24 on 48 by 48 leaves a full circle, and radius 20 on a height of 40 leaves round
    // ends without a straight side. The 51 by 37 case has odd sides, so its middle falls on a
    // pixel and not between two.
    for (const Case& c : {Case{{40, 30, 300, 120}, 18}, Case{{10, 10, 60, 40}, 20}, Case{{100, 200, 51, 37}, 7},
                          Case{{5, 5, 48, 48}, 24}, Case{{200, 20, 90, 33}, 0}}) {
        auto s = make_surface(420, 300);
        fill(s.get(), kBg);
        fill_rounded_rect(s.get(), c.rect, kFill, c.radius);
        // Width 0 and the same colour twice: the shape is checked as a plain fill without a frame.
        expect_panel_shape(s.get(), c.rect, c.radius, 0, kFill, kFill);
    }
}

TEST(RoundedShapes, RadiusZeroIsThePlainRectangle) {
    auto s = make_surface(100, 100);
    fill(s.get(), kBg);
    fill_rounded_rect(s.get(), Rect{10, 20, 30, 40}, kFill, 0);
    // The far sides are exclusive: columns 10 to 39 and rows 20 to 59 are filled, 40 and 60 are
    // not. The count of 1200 shows that nothing else was touched.
    EXPECT_EQ(pixel(s.get(), 10, 20), kFill);
    EXPECT_EQ(pixel(s.get(), 39, 59), kFill);
    EXPECT_EQ(pixel(s.get(), 9, 20), kBg);
    EXPECT_EQ(pixel(s.get(), 40, 20), kBg);
    EXPECT_EQ(pixel(s.get(), 10, 60), kBg);
    EXPECT_EQ(count_color(s.get(), Rect{0, 0, 100, 100}, kFill), 30 * 40);
}

TEST(RoundedShapes, CornerCutsAwayTheOuterPixelsOnly) {
    auto s = make_surface(200, 200);
    fill(s.get(), kBg);
    const Rect r{20, 20, 120, 80};
    fill_rounded_rect(s.get(), r, kFill, 18);
    // The corner pixel and its diagonal neighbours lie outside the arc...
    for (int d = 0; d < 4; ++d) {
        // With the corner's centre 18 px in, the middle of pixel 3 on the diagonal is still 14.5 *
        // sqrt(2) = 20.5 away, well outside the radius of 18. Pixels 4 and 5, closer to the arc,
        // are left unchecked.
        EXPECT_EQ(pixel(s.get(), r.x + d, r.y + d), kBg);
        EXPECT_EQ(pixel(s.get(), r.right() - 1 - d, r.bottom() - 1 - d), kBg);
    }
    // ...the pixel on the diagonal 6 px in is inside (distance 16.3 of 18).
    EXPECT_EQ(pixel(s.get(), r.x + 6, r.y + 6), kFill);
    EXPECT_EQ(pixel(s.get(), r.right() - 7, r.y + 6), kFill);
    // The straight edges reach the rectangle's sides exactly.
    EXPECT_EQ(pixel(s.get(), r.x, r.y + 18), kFill);
    // The arcs end 18 px from each corner, so these pixels are the first of the straight sides;
    // the next check takes the last one on the right.
    EXPECT_EQ(pixel(s.get(), r.x + 18, r.y), kFill);
    EXPECT_EQ(pixel(s.get(), r.right() - 1, r.bottom() - 19), kFill);
}

TEST(RoundedShapes, OutlineIsABandInsideTheRectangle) {
    struct Case {
        Rect rect;
        int radius;
        int width;
    };
    // Besides ordinary frames: a width equal to the radius, where the inner corner becomes square,
    // a radius of 0 with square corners outside as well, and a line of a single pixel.
    for (const Case& c : {Case{{30, 30, 300, 126}, 18, 3}, Case{{20, 16, 360, 96}, 18, 2},
                          Case{{50, 180, 200, 80}, 14, 3}, Case{{260, 180, 100, 100}, 8, 8},
                          Case{{10, 180, 30, 30}, 0, 4}, Case{{300, 10, 80, 60}, 20, 1}}) {
        auto s = make_surface(420, 300);
        fill(s.get(), kBg);
        draw_rounded_outline(s.get(), c.rect, kBorder, c.width, c.radius);
        // Inside the band nothing is drawn: the background shows through.
        expect_panel_shape(s.get(), c.rect, c.radius, c.width, kBg, kBorder);
        // Along each side the band is exactly `width` thick.
        const int mx = c.rect.centerx(), my = c.rect.centery();
        // Measured at the middle of each side, away from the rounded corners, walking inward from
        // the outermost pixel.
        EXPECT_EQ(run_length(s.get(), c.rect.x, my, 1, 0, kBorder), c.width);
        EXPECT_EQ(run_length(s.get(), c.rect.right() - 1, my, -1, 0, kBorder), c.width);
        EXPECT_EQ(run_length(s.get(), mx, c.rect.y, 0, 1, kBorder), c.width);
        EXPECT_EQ(run_length(s.get(), mx, c.rect.bottom() - 1, 0, -1, kBorder), c.width);
    }
}

TEST(RoundedShapes, OutlineCornerIsAQuarterRing) {
    auto s = make_surface(200, 200);
    fill(s.get(), kBg);
    const Rect r{10, 10, 150, 150};
    draw_rounded_outline(s.get(), r, kBorder, 4, 30);
    // Along the diagonal from the corner centre (40, 40) outward, the ring
    // covers distances between 26 and 30: about 4 px measured radially,
    // which is 4 / sqrt(2) ~ 3 pixels on the diagonal.
    int ring = 0;
    for (int d = 0; d < 30; ++d)
        if (pixel(s.get(), 40 - d, 40 - d) == kBorder) {
            const double dist = std::hypot(d + 0.5, d + 0.5);
            EXPECT_GT(dist, 26 - 0.75);
            EXPECT_LT(dist, 30 + 0.75);
            ++ring;
        }
    // How the diagonal's pixels fall against the two edges of the ring can change the count by
    // one, hence 2 to 4 around the expected 3.
    EXPECT_GE(ring, 2);
    EXPECT_LE(ring, 4);
}

// Rectangles near the int limits: their edges (x + width) lie beyond the int
// range. Nothing may be written outside the surface, and what lies on it is
// drawn where it belongs.
TEST(RoundedShapes, RectanglesNearTheIntLimitsStayOnTheSurface) {
    struct Case {
        const char* name;
        Rect rect;
        int radius;
        int width;
    };
    // The first rectangle ends at INT_MIN + INT_MAX = -1, just short of the surface, and the
    // second and the last start far to its right, so these three cover no pixel of it. The others
    // do reach it. Most right edges exceed the int range and would wrap to a negative number if
    // added as int.
    const Case cases[] = {
        {"everything", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 18, 4},
        {"from the far right", {INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX}, 18, 4},
        {"from the left edge to beyond", {2, 2, INT_MAX, INT_MAX}, 18, 4},
        {"around the surface", {-1000000000, -1000000000, INT_MAX, INT_MAX}, 18, 4},
        {"huge radius and width", {2, 2, INT_MAX, INT_MAX}, INT_MAX, INT_MAX / 2},
        {"huge radius", {-1000000000, -1000000000, INT_MAX, INT_MAX}, INT_MAX, 4},
        {"right edge past INT_MAX", {INT_MAX - 40, 0, 100, 30}, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case. Its guard is looked at once after all five calls, so a
        // failure names the case through the trace but not which helper caused it.
        GuardedSurface guarded(48, 32);
        SDL_Surface* s = guarded.get();
        fill(s, kBg);
        fill_rounded_rect(s, c.rect, kFill, c.radius);
        draw_rounded_outline(s, c.rect, kBorder, c.width, c.radius);
        draw_panel(s, c.rect, kFill, kBorder, c.radius, c.width);
        // The fourth argument is tried at INT_MAX and then at an ordinary 6, on the same extreme
        // rectangles.
        draw_rect_focus(s, c.rect, kInk, INT_MAX, c.width, c.radius);
        draw_rect_focus(s, c.rect, kInk, 6, c.width, c.radius);
        EXPECT_TRUE(guarded.intact());
    }

    // What shows is right: a rectangle starting at (2, 2) and running on past
    // INT_MAX shows its top-left corner and the two sides along the surface.
    GuardedSurface guarded(48, 32);
    SDL_Surface* s = guarded.get();
    fill(s, kBg);
    // The frame of 2 px takes columns 2 and 3, and the fill starts at 4. Row 20 and column 30 lie
    // beyond the rounded corner, which ends at 10. The last pixel, (47, 31), has to be fill, as
    // the far sides of the frame are off the surface.
    draw_panel(s, Rect{2, 2, INT_MAX, INT_MAX}, kFill, kBorder, 8, 2);
    EXPECT_EQ(pixel(s, 0, 20), kBg);
    EXPECT_EQ(pixel(s, 2, 20), kBorder);
    EXPECT_EQ(pixel(s, 3, 20), kBorder);
    EXPECT_EQ(pixel(s, 4, 20), kFill);
    EXPECT_EQ(pixel(s, 30, 2), kBorder);
    EXPECT_EQ(pixel(s, 30, 4), kFill);
    EXPECT_EQ(pixel(s, 2, 2), kBg);  // the rounded corner
    EXPECT_EQ(pixel(s, 47, 31), kFill);
    // A rectangle around the whole surface fills all of it.
    fill_rounded_rect(s, Rect{-1000000000, -1000000000, INT_MAX, INT_MAX}, kInk, 18);
    EXPECT_EQ(pixel(s, 0, 0), kInk);
    EXPECT_EQ(pixel(s, 47, 31), kInk);
    EXPECT_TRUE(guarded.intact());
}

TEST(SharedOperations, PanelDefaultsToTwoPixelFrameWithRadiusTwenty) {
    auto s = make_surface(400, 260);
    fill(s.get(), kBg);
    const Rect r{20, 20, 300, 200};
    // Radius and width are left out on purpose, so that the defaults are what the comparison with
    // 20 and 2 tests.
    draw_panel(s.get(), r, kFill, kBorder);
    expect_panel_shape(s.get(), r, 20, 2, kFill, kBorder);
    EXPECT_EQ(run_length(s.get(), r.x, r.centery(), 1, 0, kBorder), 2);
}

TEST(SharedOperations, ButtonFrameIsThreePixelsWithRadiusEighteen) {
    auto s = make_surface(600, 200);
    fill(s.get(), kBg);
    const Rect r{20, 30, 548, 126};
    // With an empty label nothing covers the fill, so the button can be compared with a bare panel
    // pixel by pixel.
    draw_button(s.get(), r, "", test_font(40), kFill, kBorder, kInk);
    expect_panel_shape(s.get(), r, 18, 3, kFill, kBorder);
    EXPECT_EQ(run_length(s.get(), r.x, r.centery(), 1, 0, kBorder), 3);
}

TEST(SharedOperations, ButtonLabelIsCentredAndNotClipped) {
    const Font& font = test_font(40);
    const Rect r{200, 50, 200, 126};
    // The first label fits within the 200 px of the button; the second is wider and has to run
    // over both sides.
    for (const std::string& label : {std::string("크다"), std::string("아주 길고 긴 낱말이 버튼보다 넓습니다")}) {
        auto got = make_surface(600, 220);
        fill(got.get(), kBg);
        draw_button(got.get(), r, label, font, kFill, kBorder, kInk);

        // The expected picture is put together from simpler parts: the panel first, then the
        // rendered label, centred by its measured width and the font's height.
        auto want = make_surface(600, 220);
        fill(want.get(), kBg);
        draw_panel(want.get(), r, kFill, kBorder, 18, 3);
        SDL_Surface* img = font.render(label, kInk);
        ASSERT_NE(img, nullptr);
        const Rect box = Rect::centered(r.centerx(), r.centery(), font.measure(label), font.height());
        // SDL takes only the position from the destination rectangle and ignores its size, so the
        // label is neither scaled nor cut to the button.
        SDL_Rect dst{box.x, box.y, img->w, img->h};
        SDL_BlitSurface(img, nullptr, want.get(), &dst);
        // The rendered surface belongs to the caller and is freed as soon as it has been copied.
        SDL_FreeSurface(img);
        EXPECT_TRUE(same_pixels(got.get(), want.get())) << label;
        EXPECT_GT(count_color(got.get(), box, kInk), 0) << label;
        // Only the long label gets here. Without this check, clipping in both pictures alike would
        // pass the comparison above.
        if (font.measure(label) > r.width) {
            // The label runs past both sides of the button.
            EXPECT_GT(ink_in(got.get(), Rect{0, 0, r.x, 220}, kBg), 0);
            EXPECT_GT(ink_in(got.get(), Rect{r.right(), 0, 600 - r.right(), 220}, kBg), 0);
        }
    }
}

TEST(Primitives, TranslucentFillBlendsEveryChannel) {
    // Three formats of 4 bytes per pixel and one of 3, with red and blue in different places, so
    // mixed-up channels or a wrong pixel size would show.
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB24,
                          SDL_PIXELFORMAT_ABGR8888}) {
        // The two ends are special: 0 has to leave each pixel as it was and 255 has to replace it
        // entirely. 1 and 254 lie right beside them.
        for (int alpha : {0, 1, 128, 215, 225, 254, 255}) {
            const Color c{10, 200, 255};
            auto s = make_surface(256, 3, format);
            // One pixel per value 0..255 in each channel, channels shifted.
            for (int x = 0; x < 256; ++x) {
                SDL_Rect px{x, 0, 1, 1};
                // Green runs against red, and blue steps by 7. As 7 is odd, x * 7 modulo 256 meets
                // each value exactly once, so 256 pixels cover the full range of all three
                // channels.
                SDL_FillRect(s.get(), &px, SDL_MapRGB(s->format, x, 255 - x, (x * 7) & 255));
            }
            fill_translucent(s.get(), c, alpha);
            for (int x = 0; x < 256; ++x) {
                const int p[3] = {x, 255 - x, (x * 7) & 255};
                const int cc[3] = {c.r, c.g, c.b};
                int want[3];
                // The two parts are divided and truncated separately, and the result has to match
                // to the last unit. Colour 200 over 100 at alpha 128 gives 100 + 49 = 149, while
                // dividing the sum once would give 150.
                for (int ch = 0; ch < 3; ++ch) want[ch] = cc[ch] * alpha / 255 + p[ch] * (255 - alpha) / 255;
                const Color got = pixel(s.get(), x, 0);
                // ASSERT ends the test at the first wrong pixel, which keeps one mistake from
                // being reported hundreds of times.
                ASSERT_EQ(got, (Color{Uint8(want[0]), Uint8(want[1]), Uint8(want[2])}))
                    << "format " << SDL_GetPixelFormatName(format) << " alpha " << alpha << " value " << x;
            }
        }
    }
}

TEST(Primitives, TextIsPlacedByItsAnchor) {
    const Font& font = test_font(34);
    const std::string text = "가나 Abc 123";
    const int w = font.measure(text), h = font.height();
    struct Case {
        Anchor anchor;
        Rect box;
    };
    // All cases use the point (300, 100), and the anchor says which point of the box lands there.
    // Halves are whole-number divisions, so for an odd height MidLeft puts the extra pixel below
    // the point.
    for (const Case& c : {Case{Anchor::Center, Rect::centered(300, 100, w, h)},
                          Case{Anchor::MidLeft, Rect{300, 100 - h / 2, w, h}},
                          Case{Anchor::MidTop, Rect{300 - w / 2, 100, w, h}},
                          Case{Anchor::TopRight, Rect{300 - w, 100, w, h}},
                          Case{Anchor::TopLeft, Rect{300, 100, w, h}}}) {
        auto s = make_surface(600, 220);
        fill(s.get(), kBg);
        const Rect box = draw_text(s.get(), font, text, kInk, c.anchor, 300, 100);
        // The box returned has to be the measured one, from the text's width and the font's
        // height, not a tight frame around the glyphs.
        EXPECT_EQ(box, c.box);
        EXPECT_GT(ink_in(s.get(), c.box, kBg), 50);
        // At least one pixel has to carry the exact text colour, not merely differ from the
        // ground.
        EXPECT_GT(count_color(s.get(), c.box, kInk), 0);
        // No part of a glyph may stick out of the box, so callers can rely on the box for the
        // space a text takes.
        EXPECT_EQ(ink_outside(s.get(), {c.box}, kBg), 0);
    }
}

TEST(Primitives, EmptyTextDrawsNothing) {
    auto s = make_surface(200, 100);
    fill(s.get(), kBg);
    const Rect box = draw_text(s.get(), test_font(34), "", kInk, Anchor::Center, 100, 50);
    EXPECT_EQ(box.width, 0);
    // With no boxes to leave out, the whole surface is searched for ink.
    EXPECT_EQ(ink_outside(s.get(), {}, kBg), 0);
}

TEST(Wrapping, FollowsParagraphsAndWhiteSpace) {
    const Font& font = test_font(28);
    // Much wider than any of the texts, so lines can break only at line feeds and the results do
    // not depend on the font.
    const int wide = 5000;
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Runs of white space shrink to one space and vanish at the ends of a line. Only a line feed
    // starts a new line, so even an empty text gives one empty line and a trailing feed adds
    // another. Carriage returns, form feeds and the Unicode line and paragraph separators merely
    // separate words.
    const std::vector<Case> cases = {
        {"", {""}},
        {"   ", {""}},
        {"크다", {"크다"}},
        {"크다  작다", {"크다 작다"}},
        {"  크다 작다  ", {"크다 작다"}},
        {"크다\n\n작다", {"크다", "", "작다"}},
        {"크다\n  \n작다", {"크다", "", "작다"}},
        {"크다 작다\n", {"크다 작다", ""}},
        {"\n", {"", ""}},
        {"a\tb\rc\vd\fe", {"a b c d e"}},
        // No-break space, ideographic space, em space, line and paragraph
        // separators, narrow no-break space, medium mathematical space.
        {"가\u00a0나\u3000다\u2003라\u2028마\u2029바\u202f사\u205f아\u1680자\u0085차", {"가 나 다 라 마 바 사 아 자 차"}},
        // A zero-width space is not white space.
        {"가\u200b나", {"가\u200b나"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, font, wide), c.lines) << "text: " << c.text;
}

// Ill-formed UTF-8 is never white space, and every byte stays in its word:
// an overlong form of a space (C0 A0) or of a line feed does not split.
TEST(Wrapping, IllFormedBytesAreKeptAndNeverSplit) {
    const Font& font = test_font(28);
    const int wide = 5000;
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Some literals are split before the b because a hex escape takes in all the hex digits that
    // follow, and \xA0b would be read as one number. Where a real space stands beside the broken
    // bytes it still separates words, and they are joined again by one space.
    const std::vector<Case> cases = {
        {"a\xC0\xA0" "b", {"a\xC0\xA0" "b"}},
        {"a\xC0\x8A" "b c", {"a\xC0\x8A" "b c"}},
        {"a\xE0\x80\xA0" "b", {"a\xE0\x80\xA0" "b"}},
        {"\xE3\x80 x", {"\xE3\x80 x"}},         // ideographic space cut short
        {"a \x80 b", {"a \x80 b"}},
        {"x\xED\xA0\x80y", {"x\xED\xA0\x80y"}},  // an encoded surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, font, wide), c.lines) << "text: " << c.text;
}

TEST(Wrapping, ExactWidthFitsAndOnePixelLessWraps) {
    const Font& font = test_font(40);
    const std::string joined = "반대말을 골라";
    // The width of both words with a single space between them. The text with three spaces has to
    // fit the same width, so the spaces are reduced before anything is measured.
    const int exact = font.measure(joined);
    // Makes sure that the first word alone is narrower than the limit, so the break one pixel
    // below is due to the second word.
    ASSERT_GT(exact, font.measure("반대말을"));
    EXPECT_EQ(wrap_text("반대말을 골라", font, exact), std::vector<std::string>{"반대말을 골라"});
    EXPECT_EQ(wrap_text("반대말을   골라", font, exact), std::vector<std::string>{"반대말을 골라"});
    EXPECT_EQ(wrap_text("반대말을 골라", font, exact - 1), (std::vector<std::string>{"반대말을", "골라"}));

    // Three words: the first two fit exactly, the third goes on.
    const int two = font.measure("가나 다라");
    // The limit itself is allowed. One pixel less parts the first pair, and the second pair is
    // expected not to fit either, which gives three lines.
    EXPECT_EQ(wrap_text("가나 다라 마바", font, two), (std::vector<std::string>{"가나 다라", "마바"}));
    EXPECT_EQ(wrap_text("가나 다라 마바", font, two - 1), (std::vector<std::string>{"가나", "다라", "마바"}));
}

TEST(Wrapping, LongWordStandsAloneUnbroken) {
    const Font& font = test_font(40);
    // A word wider than the limit is not cut; it gets a line to itself and runs over.
    EXPECT_EQ(wrap_text("가나다라마바사아자차", font, 10), std::vector<std::string>{"가나다라마바사아자차"});
    // The long word neither joins the line before it nor takes the short word after it, although
    // that one would fit on a line with the first.
    EXPECT_EQ(wrap_text("가 나다라마바사아자차 다", font, font.measure("가 나")),
              (std::vector<std::string>{"가", "나다라마바사아자차", "다"}));
    // A width of 0 still comes to an end, with one word to a line.
    EXPECT_EQ(wrap_text("a b", font, 0), (std::vector<std::string>{"a", "b"}));
}

namespace {

// The block as the rules place it, drawn line by line with draw_text.
void draw_expected_block(SDL_Surface* s, const std::vector<std::string>& lines, const Font& font, const Rect& rect,
                         int first_top, int step, TextAlign align) {
    // Each line is centred by its own width. An empty line draws nothing but still moves top on by
    // a full step, so blank paragraphs keep their room.
    int top = first_top;
    for (const std::string& line : lines) {
        const int x = align == TextAlign::Center ? rect.centerx() - font.measure(line) / 2 : rect.x;
        draw_text(s, font, line, kInk, Anchor::TopLeft, x, top);
        top += step;
    }
}

}  // namespace

TEST(WrappedBlock, OneLineIsCentredVerticallyByLineSkip) {
    const Font& font = test_font(49);
    const int ls = font.line_skip();
    const Rect rect{188, 150, 1064, 340};
    auto got = make_surface(1440, 600);
    fill(got.get(), kBg);
    // Gap and alignment are left to their defaults, which the expected block spells out as 8 px
    // and centred.
    draw_wrapped_text(got.get(), "'크다' 의 반대말은 무엇일까요?", font, kInk, rect);

    auto want = make_surface(1440, 600);
    fill(want.get(), kBg);
    // For a single line the gap plays no part in the height: the line skip alone is centred in the
    // 340 px. The question has to fit on one line for the two pictures to agree.
    draw_expected_block(want.get(), {"'크다' 의 반대말은 무엇일까요?"}, font, rect, rect.y + (340 - ls) / 2, ls + 8,
                        TextAlign::Center);
    EXPECT_GT(ink_in(got.get(), rect, kBg), 100);
    EXPECT_TRUE(same_pixels(got.get(), want.get()));
}

TEST(WrappedBlock, LinesStepByLineSkipPlusGap) {
    const Font& font = test_font(34);
    const int ls = font.line_skip();
    struct Case {
        std::string text;
        Rect rect;
        int gap;
        TextAlign align;
    };
    const std::vector<Case> cases = {
        {"첫째 줄\n\n셋째 줄", {100, 40, 500, 400}, 8, TextAlign::Center},
        {"왼쪽에 맞춘 줄\n둘째", {100, 40, 500, 400}, 20, TextAlign::Left},
        // Wider than the rectangle after wrapping: one word per line.
        {"가나다라마바 사아자차카타 파하", {100, 40, 60, 400}, 8, TextAlign::Center},
    };
    for (const Case& c : cases) {
        // The lines come from wrap_text itself, so this test is about where they are placed and
        // not about where they break.
        const std::vector<std::string> lines = wrap_text(c.text, font, c.rect.width);
        // There is one gap fewer than there are lines: three lines with a gap of 8 take 3 * ls +
        // 16.
        const int block = static_cast<int>(lines.size()) * (ls + c.gap) - c.gap;
        auto got = make_surface(700, 520);
        fill(got.get(), kBg);
        draw_wrapped_text(got.get(), c.text, font, kInk, c.rect, c.gap, c.align);
        auto want = make_surface(700, 520);
        fill(want.get(), kBg);
        draw_expected_block(want.get(), lines, font, c.rect, c.rect.y + (c.rect.height - block) / 2, ls + c.gap,
                            c.align);
        // The search area is widened by 200 px on each side, because in the narrow case words are
        // wider than the rectangle and spill over its edges.
        EXPECT_GT(ink_in(got.get(), c.rect.inflate(400, 0), kBg), 100) << c.text;
        EXPECT_TRUE(same_pixels(got.get(), want.get())) << c.text;
    }
}

TEST(WrappedBlock, TallerBlockStartsAtTheTopAndRunsBelow) {
    const Font& font = test_font(34);
    const int ls = font.line_skip();
    // Three lines need 3 * ls + 16 in a height of ls. Plain centring would start the block ls + 8
    // above the rectangle, so the expected top is held at rect.y instead.
    const Rect rect{50, 60, 400, ls};  // room for less than two lines
    const std::string text = "하나\n둘\n셋";
    auto got = make_surface(500, 400);
    fill(got.get(), kBg);
    draw_wrapped_text(got.get(), text, font, kInk, rect);
    auto want = make_surface(500, 400);
    fill(want.get(), kBg);
    draw_expected_block(want.get(), {"하나", "둘", "셋"}, font, rect, rect.y, ls + 8, TextAlign::Center);
    EXPECT_TRUE(same_pixels(got.get(), want.get()));
    // The last line is drawn below the rectangle, not clipped.
    EXPECT_GT(ink_in(got.get(), Rect{0, rect.y + 2 * (ls + 8), 500, ls}, kBg), 20);
}

TEST(WrappedBlock, EmptyTextShowsNothing) {
    auto s = make_surface(300, 200);
    fill(s.get(), kBg);
    draw_wrapped_text(s.get(), "", test_font(34), kInk, Rect{10, 10, 280, 180});
    // An empty text still wraps to one empty line, and drawing that line has to leave the surface
    // untouched.
    EXPECT_EQ(ink_outside(s.get(), {}, kBg), 0);
}
