// The fixed screens on off-screen surfaces of both extreme screen sizes:
// the opaque shapes pixel by pixel, the white layer as an exact blend, and
// each text line by the presence of its ink around its documented anchor
// (and nowhere else), in its colour. No golden images of text.
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform.h"
#include "engine/resources.h"
#include "shared/senior_helpers.h"
#include "support/pixel_support.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/language.h"

using namespace larnivo;

using namespace pixel_support;

namespace {

// One screen size with the positions expected on it. They are written out as numbers and not
// computed from TitleConstants, so a shift in the layout fails the tests instead of moving the
// expectation along with it.
struct ScreenCase {
    int width;
    int height;
    // Centre y of the menu's five lines.
    int menu_y[5];
    // Centre y of the level-complete title, first summary line and hint.
    int level_y[3];
    // Centre y of the game-complete title, summary line and hint.
    int game_y[3];
    // Centre y of the feedback message; its frame is derived from the text box around this point.
    int feedback_y;
    // Centre y of the hint under the guide text.
    int guide_hint_y;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase. Without it a failing case would be shown as raw bytes instead of 1440x900.
void PrintTo(const ScreenCase& sc, std::ostream* os) { *os << sc.width << "x" << sc.height; }

// The two rows differ by how each position hangs on the screen. The first two menu lines keep
// their distance from the top, the last three menu lines, the feedback and the guide hint keep
// theirs from the bottom (900 - 848 and 740 - 688 are both 52), and the completion screens keep
// theirs from the middle (450 - 370 and 370 - 290 are both 80).
const ScreenCase kLarge{1440, 900, {120, 190, 730, 780, 815}, {370, 430, 560}, {380, 440, 565}, 848, 874};
const ScreenCase kSmall{1100, 740, {120, 190, 570, 620, 655}, {290, 350, 480}, {300, 360, 485}, 688, 714};

// The middle third of a text box's rows: where its glyphs have ink and
// neighbouring lines' boxes do not reach.
Rect core(const Rect& box) { return Rect{box.x, box.y + box.height / 3, box.width, box.height / 3}; }

// Colour c laid over p with opacity a out of 255. Each term is cut to a whole number on its own,
// so the result can be one lower than a single division would give: c 255 over p 100 at a 215 is
// 215 + 15 = 230, where 4000 / 255 has lost its fraction. The tests compare for equality, so this
// rounding matters.
Color blend(Color c, Color p, int a) {
    auto ch = [a](int cc, int pp) { return static_cast<Uint8>(cc * a / 255 + pp * (255 - a) / 255); };
    return Color{ch(c.r, p.r), ch(c.g, p.g), ch(c.b, p.b)};
}

// Gives each test its own blank surface and a renderer drawing on it, at the size of the current
// parameter. Tests draw a screen through ui, then look at surface directly or compare it with a
// second frame from expected().
class ScreenTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The constants and the surface must exist before the renderer is built from them. If the
    // surface can't be made, the fatal assertion ends the setup and GoogleTest skips the test
    // body, so ui is not used while still null.
    void SetUp() override {
        const ScreenCase& sc = GetParam();
        constants = title_constants_for(ScreenSize{sc.width, sc.height});
        surface = make_surface(sc.width, sc.height, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(surface);
        fill(surface.get(), COLORS.BACKGROUND);
        ui = std::make_unique<UIRenderer>(surface.get(), lang, constants);
    }

    // The box a text should fill when drawn with Anchor::Center at cx, cy. It comes from the
    // font's measurements and not from the pixels, so it can be used to judge them.
    Rect centred(const Font& font, const std::string& text, int cx, int cy) const {
        return Rect::centered(cx, cy, font.measure(text), font.height());
    }

    // The line's ink lies in its box, in its colour (some pixels fully
    // covered), and not in `other` colour.
    void expect_line(const Rect& box, Color color, Color bg, Color other, const std::string& what) const {
        // Looks only at the middle third of the box, so the edge of a neighbouring line can't
        // stand in for a missing text.
        EXPECT_GT(ink_in(surface.get(), core(box), bg), 20) << what;
        // Smoothed glyph edges are mixtures of text and background, so the exact colour is found
        // only where a glyph covers a pixel fully. One such pixel is enough.
        EXPECT_GT(count_color(surface.get(), core(box), color), 0) << what;
        // `other` must differ from `color`, or this check would contradict the one above. Callers
        // pass the colour of another line or state, so that a mix-up of the two shows.
        EXPECT_EQ(count_color(surface.get(), core(box), other), 0) << what;
    }

    // A frame drawn by the test from the primitives at the documented
    // anchors, to compare the screen with pixel for pixel.
    SurfacePtr expected(Color bg, int alpha = 0) const {
        SurfacePtr s = make_surface(GetParam().width, GetParam().height, SDL_PIXELFORMAT_RGB888);
        fill(s.get(), bg);
        // An alpha of 0 means no white layer. Otherwise the layer goes on here, before the caller
        // adds its texts, which therefore keep their full colour.
        if (alpha > 0) fill_translucent(s.get(), Color{255, 255, 255}, alpha);
        return s;
    }

    LanguageManager lang;
    TitleConstants constants;
    SurfacePtr surface;
    // Declared last so that it is destroyed first, while the surface it draws on still exists.
    std::unique_ptr<UIRenderer> ui;
};

}  // namespace

TEST_P(ScreenTest, FontsFollowTheTypeScale) {
    // The height alone tells the two cases apart; 900 occurs only in kLarge.
    const bool large = GetParam().height == 900;
    EXPECT_EQ(ui->font_large->size(), large ? 67 : 55);
    EXPECT_EQ(ui->font_medium->size(), large ? 49 : 40);
    EXPECT_EQ(ui->font_small->size(), large ? 34 : 28);
}

TEST_P(ScreenTest, MenuShowsExactlyTheFiveLines) {
    const ScreenCase& sc = GetParam();
    const int cx = sc.width / 2;
    ui->draw_menu();
    const Palette& c = COLORS;
    // Holds the font by reference, so a Line is valid only while the renderer keeps that font.
    struct Line {
        const Font& font;
        std::string text;
        Color color;
        Color other;
    };
    // The order must match menu_y, since both are read with the same index. `other` is the
    // opposite one of the two text colours, which catches a line drawn in its neighbour's colour.
    const Line lines[5] = {
        {*ui->font_large, "Larnivo", c.BLACK, c.DARK_GRAY},
        {*ui->font_medium, "낱말의 반대말을 골라 보세요.", c.DARK_GRAY, c.BLACK},
        {*ui->font_medium, "화면을 눌러 시작하세요", c.BLACK, c.DARK_GRAY},
        {*ui->font_small, "낱말의 반대말을 골라 보세요.", c.DARK_GRAY, c.BLACK},
        {*ui->font_small, "I: 게임 안내", c.DARK_GRAY, c.BLACK},
    };
    std::vector<Rect> boxes;
    for (int i = 0; i < 5; ++i) {
        const Rect box = centred(lines[i].font, lines[i].text, cx, sc.menu_y[i]);
        expect_line(box, lines[i].color, c.BACKGROUND, lines[i].other, lines[i].text);
        boxes.push_back(box);
    }
    // The way into the records, a button of its own clear of the five lines.
    const Rect button = menu_records_button(title_constants_for({sc.width, sc.height}));
    for (const Rect& box : boxes) {
        // Two boxes overlap only if they do so both across and down. The right and bottom edges
        // lie just past the box, so boxes that merely touch pass.
        EXPECT_FALSE(box.right() > button.x && box.x < button.right() && box.bottom() > button.y &&
                     box.y < button.bottom()) << "the button stays clear of the menu's lines";
    }
    // Joins the list only after the loop above, which would otherwise compare the button with
    // itself and fail. From here on the list holds the places where ink is allowed.
    boxes.push_back(button);
    EXPECT_EQ(ink_outside(surface.get(), boxes, c.BACKGROUND), 0);

    // Exactly the five lines as they always were, and the button.
    auto want = expected(c.BACKGROUND);
    // The pixel-for-pixel comparison also catches what the checks by box miss, such as a text
    // shifted by one pixel inside its box.
    for (int i = 0; i < 5; ++i)
        draw_text(want.get(), lines[i].font, lines[i].text, lines[i].color, Anchor::Center, cx, sc.menu_y[i]);
    draw_button(want.get(), button, "R: 기록 보기", *ui->font_small, c.WHITE, c.PANEL_BORDER, c.BLACK);
    EXPECT_TRUE(same_pixels(surface.get(), want.get()));
    EXPECT_GE(button.height, 44) << "a fingertip's size";
}

TEST_P(ScreenTest, StatusBarFrameAndLines) {
    const ScreenCase& sc = GetParam();
    const Palette& c = COLORS;
    ui->draw_top_bar({"단계 3", "문항 2 / 6"}, "알맞은 것을 골라 주세요.", {"점수 1"});
    // The bar keeps 20 pixels free at either side and spans rows 16 to 111, so its bottom edge is
    // 112.
    const Rect bar{20, 16, sc.width - 40, 96};
    EXPECT_EQ(bar.right(), sc.width - 20);
    EXPECT_EQ(bar.bottom(), 112);

    const Rect left0 = Rect::topleft(40, 30, ui->font_small->measure("단계 3"), ui->font_small->height());
    const Rect left1 = Rect::topleft(40, 60, ui->font_small->measure("문항 2 / 6"), ui->font_small->height());
    const Rect centre = centred(*ui->font_medium, "알맞은 것을 골라 주세요.", sc.width / 2, 54);
    const Rect right0 =
        Rect::topright(sc.width - 40, 30, ui->font_small->measure("점수 1"), ui->font_small->height());
    const std::vector<Rect> texts{left0, left1, centre, right0};

    // The text boxes are passed along because their ink differs from the plain panel and is
    // checked separately below.
    EXPECT_EQ(panel_mismatches(surface.get(), bar, 18, 2, c.WHITE, c.PANEL_BORDER, c.BACKGROUND, texts), 0);
    EXPECT_EQ(ink_outside(surface.get(), {bar}, c.BACKGROUND), 0);
    // The two left lines 30 px apart overlap when the font is taller.
    EXPECT_GT(ink_in(surface.get(), Rect{40, 30, 200, 25}, c.WHITE), 20);
    // The middle third of the second left line, the same strip core(left1) would give. The left
    // lines get separate checks instead of expect_line because their boxes can overlap.
    EXPECT_GT(ink_in(surface.get(), Rect{40, 60 + left1.height / 3, left1.width, left1.height / 3}, c.WHITE), 20);
    EXPECT_GT(count_color(surface.get(), core(left0), c.BLACK), 0);
    expect_line(centre, c.HEADER, c.WHITE, c.BLACK, "centre line");
    expect_line(right0, c.BLACK, c.WHITE, c.HEADER, "right line");
    // Text stays in the boxes.
    const std::vector<Rect> allowed{left0, left1, centre, right0};
    int stray = 0;
    // Starts 2 pixels inside the top and bottom and 18 inside the sides, which leaves out the
    // border and the rounded corners. Strays are counted and asserted once, so a misplaced text
    // gives one failure and not one for each pixel.
    for (int y = bar.y + 2; y < bar.bottom() - 2; ++y)
        for (int x = bar.x + 18; x < bar.right() - 18; ++x) {
            bool in_text = false;
            for (const Rect& r : allowed) in_text = in_text || r.contains_point(x, y);
            if (!in_text && pixel(surface.get(), x, y) != c.WHITE) ++stray;
        }
    EXPECT_EQ(stray, 0);

    auto want = expected(c.BACKGROUND);
    // The panel goes first, because its white filling would cover texts already drawn.
    draw_panel(want.get(), Rect{20, 16, sc.width - 40, 96}, c.WHITE, c.PANEL_BORDER, 18, 2);
    draw_text(want.get(), *ui->font_small, "단계 3", c.BLACK, Anchor::TopLeft, 40, 30);
    draw_text(want.get(), *ui->font_small, "문항 2 / 6", c.BLACK, Anchor::TopLeft, 40, 60);
    draw_text(want.get(), *ui->font_medium, "알맞은 것을 골라 주세요.", c.HEADER, Anchor::Center, sc.width / 2, 54);
    draw_text(want.get(), *ui->font_small, "점수 1", c.BLACK, Anchor::TopRight, sc.width - 40, 30);
    EXPECT_TRUE(same_pixels(surface.get(), want.get()));
}

TEST_P(ScreenTest, StatusBarWithoutCentreAndRightDrawsBarAndLeftOnly) {
    const ScreenCase& sc = GetParam();
    const Palette& c = COLORS;
    ui->draw_top_bar({"단계 1", "문항 1 / 6"}, "", {});
    const Rect bar{20, 16, sc.width - 40, 96};
    const Rect left0 = Rect::topleft(40, 30, ui->font_small->measure("단계 1"), ui->font_small->height());
    const Rect left1 = Rect::topleft(40, 60, ui->font_small->measure("문항 1 / 6"), ui->font_small->height());
    // Only the two left boxes are passed, so ink left by a centre or right text would count as a
    // mismatch.
    EXPECT_EQ(panel_mismatches(surface.get(), bar, 18, 2, c.WHITE, c.PANEL_BORDER, c.BACKGROUND, {left0, left1}),
              0);
    EXPECT_GT(ink_in(surface.get(), left0, c.WHITE), 20);
    // In the full bar only the centre line uses the header colour, so finding none of it shows
    // that the empty centre text drew nothing.
    EXPECT_EQ(count_color(surface.get(), bar, c.HEADER), 0);

    // With no lines at all the bar is still drawn.
    fill(surface.get(), c.BACKGROUND);
    ui->draw_top_bar({}, "", {});
    // No text boxes are passed this time, so the whole inside of the bar has to be bare.
    EXPECT_EQ(panel_mismatches(surface.get(), bar, 18, 2, c.WHITE, c.PANEL_BORDER, c.BACKGROUND), 0);
}

TEST_P(ScreenTest, FeedbackFrameSurroundsTheMessage) {
    const ScreenCase& sc = GetParam();
    const Palette& c = COLORS;
    // Each message is paired with its own colour and with that of the opposite message, which must
    // not turn up in it.
    for (const auto& [key, color, other] :
         {std::tuple{"correct", c.SUCCESS, c.ERROR}, std::tuple{"wrong", c.ERROR, c.SUCCESS}}) {
        // Both passes share one surface. Without this the first frame would remain beneath the
        // second and show wherever it is wider.
        fill(surface.get(), c.BACKGROUND);
        const std::string text = lang.get_text(key);
        ui->draw_feedback(text, color);
        const Rect box = centred(*ui->font_medium, text, sc.width / 2, sc.feedback_y);
        EXPECT_EQ(box.centerx(), sc.width / 2);
        // The frame follows the measured text, with 18 pixels added at each side and 10 above and
        // below: a text box of 200 by 50 gets a frame of 236 by 70.
        const Rect frame{box.x - 18, box.y - 10, box.width + 36, box.height + 20};
        EXPECT_EQ(panel_mismatches(surface.get(), frame, 14, 3, c.WHITE, color, c.BACKGROUND, {box}), 0) << key;
        expect_line(box, color, c.WHITE, other, key);
        EXPECT_EQ(ink_outside(surface.get(), {frame}, c.BACKGROUND), 0);

        auto want = expected(c.BACKGROUND);
        draw_panel(want.get(), frame, c.WHITE, color, 14, 3);
        draw_text(want.get(), *ui->font_medium, text, color, Anchor::Center, sc.width / 2, sc.feedback_y);
        EXPECT_TRUE(same_pixels(surface.get(), want.get())) << key;
    }
}

TEST_P(ScreenTest, LevelCompleteOverTheWhiteLayer) {
    const ScreenCase& sc = GetParam();
    const Palette& c = COLORS;
    const int cx = sc.width / 2;
    ui->draw_level_complete({"이번 단계 점수 5 / 6", "둘째 줄"}, false);
    // Text on this screen stands on the tinted background, so the ink checks below take the tint
    // as their background and not the palette colour.
    const Color tint = blend(Color{255, 255, 255}, c.BACKGROUND, 215);
    // White adds 255 * 215 / 255 = 215 to each channel, and the background adds the remaining 38,
    // 39 and 39. Fixing the result as numbers guards blend() itself and the palette, on which the
    // other checks rest.
    EXPECT_EQ(tint, (Color{253, 254, 254}));
    EXPECT_EQ(pixel(surface.get(), 0, 0), tint);
    // Together with the pixel at 0, 0 this shows that the layer reaches opposite corners,
    // including the last column and row.
    EXPECT_EQ(pixel(surface.get(), sc.width - 1, sc.height - 1), tint);

    const Rect title = centred(*ui->font_large, "단계를 마쳤습니다.", cx, sc.level_y[0]);
    const Rect line0 = centred(*ui->font_medium, "이번 단계 점수 5 / 6", cx, sc.level_y[1]);
    // Summary lines follow each other 42 pixels apart, so the second one is centred at 472 on the
    // large screen and 392 on the small one.
    const Rect line1 = centred(*ui->font_medium, "둘째 줄", cx, sc.level_y[1] + 42);
    const Rect hint = centred(*ui->font_small, "화면을 누르면 다음 단계로 갑니다.", cx, sc.level_y[2]);
    expect_line(title, c.SUCCESS, tint, c.BLACK, "title");
    expect_line(line0, c.BLACK, tint, c.SUCCESS, "summary");
    expect_line(line1, c.BLACK, tint, c.SUCCESS, "second summary line");
    expect_line(hint, c.DARK_GRAY, tint, c.BLACK, "hint");
    EXPECT_EQ(ink_outside(surface.get(), {title, line0, line1, hint}, tint), 0);

    // The order matters: background, white layer, then texts. A layer drawn last would bleach the
    // texts and the comparison would fail.
    auto want = expected(c.BACKGROUND, 215);
    draw_text(want.get(), *ui->font_large, "단계를 마쳤습니다.", c.SUCCESS, Anchor::Center, cx, sc.level_y[0]);
    draw_text(want.get(), *ui->font_medium, "이번 단계 점수 5 / 6", c.BLACK, Anchor::Center, cx, sc.level_y[1]);
    draw_text(want.get(), *ui->font_medium, "둘째 줄", c.BLACK, Anchor::Center, cx, sc.level_y[1] + 42);
    draw_text(want.get(), *ui->font_small, "화면을 누르면 다음 단계로 갑니다.", c.DARK_GRAY, Anchor::Center, cx,
              sc.level_y[2]);
    EXPECT_TRUE(same_pixels(surface.get(), want.get()));
}

TEST_P(ScreenTest, GameCompleteOverTheWhiteLayer) {
    const ScreenCase& sc = GetParam();
    const Palette& c = COLORS;
    const int cx = sc.width / 2;
    ui->draw_game_complete({"전체 점수 97 / 120"});
    // The layer is denser here than on the level screen, 225 against 215, so the background keeps
    // a weight of only 30 out of 255.
    const Color tint = blend(Color{255, 255, 255}, c.BACKGROUND, 225);
    EXPECT_EQ(pixel(surface.get(), 0, 0), tint);
    EXPECT_EQ(pixel(surface.get(), sc.width - 1, 0), tint);

    const Rect title = centred(*ui->font_large, "모든 단계를 마쳤습니다.", cx, sc.game_y[0]);
    const Rect line0 = centred(*ui->font_medium, "전체 점수 97 / 120", cx, sc.game_y[1]);
    const Rect hint = centred(*ui->font_small, "화면을 누르면 처음 화면으로 돌아갑니다.", cx, sc.game_y[2]);
    expect_line(title, c.SUCCESS, tint, c.BLACK, "title");
    expect_line(line0, c.BLACK, tint, c.SUCCESS, "summary");
    expect_line(hint, c.DARK_GRAY, tint, c.BLACK, "hint");
    EXPECT_EQ(ink_outside(surface.get(), {title, line0, hint}, tint), 0);

    auto want = expected(c.BACKGROUND, 225);
    draw_text(want.get(), *ui->font_large, "모든 단계를 마쳤습니다.", c.SUCCESS, Anchor::Center, cx, sc.game_y[0]);
    draw_text(want.get(), *ui->font_medium, "전체 점수 97 / 120", c.BLACK, Anchor::Center, cx, sc.game_y[1]);
    draw_text(want.get(), *ui->font_small, "화면을 누르면 처음 화면으로 돌아갑니다.", c.DARK_GRAY, Anchor::Center, cx,
              sc.game_y[2]);
    EXPECT_TRUE(same_pixels(surface.get(), want.get()));
}

// Both completion screens must blend with the picture already on the surface. A screen that first
// cleared to the usual background would give the same tint for both fills and fail here. The pixel
// at 3, 3 is used because the centred title and hint don't reach the corner.
TEST_P(ScreenTest, WhiteLayerTintsWhateverIsBeneath) {
    const Palette& c = COLORS;
    fill(surface.get(), c.ERROR);
    ui->draw_game_complete({});
    EXPECT_EQ(pixel(surface.get(), 3, 3), blend(Color{255, 255, 255}, c.ERROR, 225));
    fill(surface.get(), c.HEADER);
    ui->draw_level_complete({}, false);
    EXPECT_EQ(pixel(surface.get(), 3, 3), blend(Color{255, 255, 255}, c.HEADER, 215));
}

namespace {

// Lines of the guide text at its line feeds (the final feed adds none).
std::vector<std::string> guide_lines(const std::string& text) {
    std::vector<std::string> lines;
    // nl has no value at first; the body sets it before the step expression reads it. A text such
    // as "a\n\nb\n" gives "a", "" and "b": the last step puts start at the text's size, which ends
    // the loop without an extra empty line. An empty text gives no lines.
    for (std::size_t start = 0, nl; start < text.size(); start = nl + 1) {
        nl = text.find('\n', start);
        // Without a further line feed nl is npos, and substr cuts the overlong length at the end
        // of the text.
        lines.push_back(text.substr(start, nl - start));
        // Must leave before the step expression: npos + 1 wraps round to 0 and the loop would
        // start again from the beginning without end.
        if (nl == std::string::npos) break;
    }
    return lines;
}

}  // namespace

TEST_P(ScreenTest, GuideStepIsTheSmallFontsLineSkipAndNeverBelow24) {
    // The real small font is taller than 24 pixels at both sizes, so its
    // line skip is the step.
    const int skip = ui->font_small->line_skip();
    EXPECT_GT(skip, 24);
    EXPECT_EQ(ui->guide_line_step(), skip);
    // A font whose line skip is at most 24 keeps the 24-pixel step.
    ui->font_small = load_ui_font(14);
    // Confirms that the replacement font really falls under the limit; otherwise the next check
    // would not exercise the minimum.
    ASSERT_LE(ui->font_small->line_skip(), 24);
    // The step has to follow the font now in font_small, so a value remembered from the earlier
    // call would fail.
    EXPECT_EQ(ui->guide_line_step(), 24);
}

// Works out which guide lines belong on the screen for several scroll offsets, draws that picture
// from the primitives and compares it with draw_license. The offset counts whole lines: line i has
// its top at 110 + step * (i - offset).
TEST_P(ScreenTest, GuideLinesScrollWithinTheBand) {
    const ScreenCase& sc = GetParam();
    const Palette& c = COLORS;
    const std::vector<std::string> lines = guide_lines(lang.get_license_text());
    // The indices 14 and 15 below rest on this count, and reading lines[14] needs it, so the test
    // stops here if the text has another length.
    ASSERT_EQ(lines.size(), 15u);
    const int step = ui->font_small->line_skip();
    const int height = ui->font_small->height();
    const bool large = sc.height == 900;

    struct Case {
        int offset;
        int first_drawn;  // lines first_drawn..last_drawn are drawn
        int last_drawn;
    };
    // The lines whose tops fall inside the band 80..height-60 at an offset.
    auto band = [&](int offset) {
        // First after last marks an empty range, so the drawing loop further down runs zero times
        // for it.
        Case k{offset, 15, 14};  // none
        for (int i = 14; i >= 0; --i) {
            const int y = 110 + step * (i - offset);
            if (y >= 80 && y <= sc.height - 60) {
                // True only at the first hit, since after it both ends are equal or first_drawn is
                // smaller.
                if (k.last_drawn < k.first_drawn) k.last_drawn = i;
                k.first_drawn = i;
            }
        }
        return k;
    };
    std::vector<Case> cases;
    for (int offset : {0, 1, 2, 5, 14, 15, 16}) cases.push_back(band(offset));
    // With the installed face on Linux (Noto Sans CJK KR) the steps are known:
    // 900: skip 50, tops 110, 160, ..., 810 at offset 0, all inside 80..840.
    // 740: skip 41, tops 110, 151, ..., 643 for lines 0..13; line 14 at 684
    // is below 680. Elsewhere (the built-in face under Wine) the band rule
    // above gives the lines.
    const char* family = TTF_FontFaceFamilyName(ui->font_small->raw());
    // The family name can be null, and a std::string must not be built from a null pointer, so
    // that is tested first.
    if (family && std::string(family) == "Noto Sans CJK KR") {
        ASSERT_EQ(step, large ? 50 : 41);
        const std::vector<Case> known =
            large ? std::vector<Case>{{0, 0, 14}, {1, 1, 14}, {2, 2, 14}, {5, 5, 14}, {14, 14, 14}, {15, 15, 14},
                                      {16, 15, 14}}
                  : std::vector<Case>{{0, 0, 13}, {1, 1, 14}, {2, 2, 14}, {5, 5, 14}, {14, 14, 14}, {15, 15, 14},
                                      {16, 15, 14}};
        // The loop below indexes both lists together, so their sizes have to agree before it
        // starts.
        ASSERT_EQ(cases.size(), known.size());
        for (std::size_t i = 0; i < known.size(); ++i) {
            EXPECT_EQ(cases[i].first_drawn, known[i].first_drawn) << "offset " << known[i].offset;
            EXPECT_EQ(cases[i].last_drawn, known[i].last_drawn) << "offset " << known[i].offset;
        }
    }
    for (const Case& k : cases) {
        fill(surface.get(), c.BACKGROUND);
        ui->draw_license(k.offset);

        auto want = expected(c.BACKGROUND);
        const Rect title = draw_text(want.get(), *ui->font_large, "게임 안내", c.BLACK, Anchor::Center, sc.width / 2, 54);
        std::vector<Rect> drawn;
        for (int i = k.first_drawn; i <= k.last_drawn; ++i) {
            const int y = 110 + step * (i - k.offset);
            EXPECT_GE(y, 80);
            EXPECT_LE(y, sc.height - 60);
            // A space has no ink, so an empty line leaves the picture unchanged but still adds an
            // entry to the list used for the spacing checks.
            drawn.push_back(draw_text(want.get(), *ui->font_small, lines[i].empty() ? " " : lines[i], c.BLACK,
                                      Anchor::TopLeft, 42, y));
        }
        // The line just above the first drawn one and the one just below
        // the last fall outside the band.
        if (k.first_drawn > 0 && k.first_drawn <= 14) {
            EXPECT_LT(110 + step * (k.first_drawn - 1 - k.offset), 80);
        }
        if (k.last_drawn < 14) {
            EXPECT_GT(110 + step * (k.last_drawn + 1 - k.offset), sc.height - 60);
        }
        // Drawn after the guide lines: the band limits only their tops, so the lowest line may
        // reach down towards the hint.
        const Rect hint = draw_text(want.get(), *ui->font_small, "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다.",
                                    c.DARK_GRAY, Anchor::Center, sc.width / 2, sc.guide_hint_y);
        EXPECT_TRUE(same_pixels(surface.get(), want.get())) << "offset " << k.offset;
        EXPECT_GT(count_color(surface.get(), core(hint), c.DARK_GRAY), 0);
        // No two drawn lines overlap.
        for (std::size_t j = 1; j < drawn.size(); ++j) {
            EXPECT_EQ(drawn[j].y - drawn[j - 1].y, step);
            EXPECT_GE(drawn[j].y, drawn[j - 1].y + height) << "offset " << k.offset << " line " << j;
        }
        if (k.first_drawn == 15) {
            EXPECT_EQ(ink_outside(surface.get(), {title, hint}, c.BACKGROUND), 0);
        }
    }
}

TEST_P(ScreenTest, GuideLinesAtOffsetZeroShowTheirOwnInk) {
    const ScreenCase& sc = GetParam();
    const Palette& c = COLORS;
    const std::vector<std::string> lines = guide_lines(lang.get_license_text());
    const int step = ui->guide_line_step();
    ui->draw_license(0);
    // Each non-empty line drawn at offset 0 has black ink in the middle third
    // of its own box, and an empty line leaves its box bare.
    for (int i = 0; i < 15; ++i) {
        const int y = 110 + step * i;
        // Only the lower limit needs a test here, because at offset 0 the tops start at 110,
        // already below the band's upper limit of 80.
        if (y > sc.height - 60) break;
        const Rect box = Rect::topleft(42, y, ui->font_small->measure(lines[i]), ui->font_small->height());
        if (lines[i].empty()) {
            // An empty text offers no width to search, so a strip 400 pixels wide from the left
            // margin is checked instead.
            EXPECT_EQ(ink_in(surface.get(), Rect{42, y, 400, ui->font_small->height()}, c.BACKGROUND), 0) << i;
        } else {
            EXPECT_GT(count_color(surface.get(), core(box), c.BLACK), 0) << i;
        }
    }
}

// Runs each TEST_P above once for each screen size.
INSTANTIATE_TEST_SUITE_P(BothScreens, ScreenTest, ::testing::Values(kLarge, kSmall),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique; 1440x900 and 1100x740 meet both
                             // rules.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
