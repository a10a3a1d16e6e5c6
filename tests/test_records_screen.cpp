// The records screen on real surfaces at both desktop sizes, from a fixture
// file read by the real reader: bar heights and places follow from the
// rows, sessions ended early carry their hatch and label, the empty screen
// says how to begin, and every text colour holds 4.5:1 against its ground.
#include "engine/records_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/pixel_support.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/language.h"

using namespace larnivo;

using namespace pixel_support;

namespace {

// The path is built from the source directory given at compile time, so the fixture is found
// whatever directory the tests run from.
const std::filesystem::path kFixture =
    std::filesystem::path(LARNIVO_SOURCE_DIR) / "tests" / "fixtures" / "records_screen.csv";

// A failed parse is reported without ending the test; t then goes back as parse_local_time left
// it.
LocalMicros at(const char* text) {
    LocalMicros t = 0;
    EXPECT_TRUE(parse_local_time(text, t));
    return t;
}

// Relative luminance as WCAG defines it: each sRGB channel is scaled to 0..1, made linear, and
// weighted by its share of perceived brightness. The weights add up to 1, so black gives 0 and
// white gives 1.
double luminance(Color c) {
    auto f = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * f(c.r) + 0.7152 * f(c.g) + 0.0722 * f(c.b);
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1; black and white give 1.05 / 0.05 = 21.
double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Size {
    int width;
    int height;
};
// GoogleTest finds this overload through the type's namespace and prints the parameter as 1440x900
// instead of as raw bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Each test gets its own surface, screen and freshly read rows, for the size named by the
// parameter. A test builds a model from the rows and a fixed "now", draws it, then asks layout()
// for the same size and bar count to learn where to look for pixels.
class RecordsScreenTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        // The constants have to be set before the screen is made from them. A failed ASSERT in
        // SetUp keeps the test body from running, so no test meets a null surface.
        constants = title_constants_for(ScreenSize{GetParam().width, GetParam().height});
        surface = make_surface(GetParam().width, GetParam().height, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(surface);
        screen = std::make_unique<RecordsScreen>(lang, constants);
        contents = read_session_file(kFixture.string(), "mirdal_59_antonym");
        // The tests below index bars and tracks up to 7 and know particular rows by position, so a
        // fixture of another length has to stop them here.
        ASSERT_EQ(contents.rows.size(), 8u);
    }

    // Height of the non-track colour from the track's bottom up, in the
    // track's middle column: the drawn bar.
    int measured_bar(const Rect& track) const {
        // bottom() is the first row below the track, hence the - 1. An empty track stops at once
        // with 0; a full one runs through to track.y and gives the track's whole height. Hatch
        // pixels count as bar, so sessions ended early can be measured as well.
        int h = 0;
        for (int y = track.bottom() - 1; y >= track.y; --y) {
            if (pixel(surface.get(), track.centerx(), y) == screen->track_colour()) break;
            ++h;
        }
        return h;
    }

    // Members are destroyed in reverse order, so the screen goes before the language and the
    // constants it was built from.
    LanguageManager lang;
    TitleConstants constants;
    SurfacePtr surface;
    std::unique_ptr<RecordsScreen> screen;
    SessionFileContents contents;
};

}  // namespace

TEST_P(RecordsScreenTest, BarsStandOldestLeftWithHeightsFromTheRows) {
    const RecordsModel model = build_records_model(contents, at("2025-03-19T15:00:00"));
    screen->draw(surface.get(), model);
    // The layout is worked out separately from the drawing, so it has to be given the surface's
    // size and the number of bars just drawn; other values would send the pixel checks to the
    // wrong places.
    const RecordsScreen::Layout l = screen->layout(GetParam().width, GetParam().height, model.bars.size());
    ASSERT_EQ(l.tracks.size(), 8u);

    // Tracks left to right at one step, inside the panel, all equally tall.
    const int step = l.tracks[1].x - l.tracks[0].x;
    // A step wider than a track means there is a gap between neighbours, which the panel checks on
    // both sides of each track depend on.
    EXPECT_GT(step, l.tracks[0].width);
    for (std::size_t i = 0; i < l.tracks.size(); ++i) {
        SCOPED_TRACE(i);
        const Rect& t = l.tracks[i];
        // Positions are compared with multiples of the first step, so rounding that built up from
        // bar to bar would show.
        EXPECT_EQ(t.x, l.tracks[0].x + static_cast<int>(i) * step);
        EXPECT_GE(t.x, l.panel.x);
        EXPECT_LE(t.right(), l.panel.right());
        // At least 180 px on the 900 px screen and 148 px on the 740 px one.
        EXPECT_GE(t.height, GetParam().height / 5) << "the chart keeps a readable height";
        // Beside the track and above it: the panel.
        EXPECT_EQ(pixel(surface.get(), t.x - 1, t.y + t.height / 4), screen->panel_colour());
        // right() is the first column outside the track, and the row is the lowest one, where even
        // a short bar would show if it were too wide.
        EXPECT_EQ(pixel(surface.get(), t.right(), t.bottom() - 1), screen->panel_colour());
        EXPECT_EQ(pixel(surface.get(), t.centerx(), t.y - 1), screen->panel_colour()) << "no bar reaches above its track";
    }

    // Heights: right / given of the track, from the file's rows in their order.
    for (std::size_t i = 0; i < contents.rows.size(); ++i) {
        // Row i is compared with track i, which works because the file's rows already stand in the
        // order of the bars and all eight fit on the chart.
        const SessionRecord& row = contents.rows[i];
        SCOPED_TRACE(row.correct);
        const std::int64_t given = row.correct + row.wrong;
        // A session without answers has to be caught first, or the division would be 0 / 0.
        // Otherwise the share is taken in floating point and rounded once: 60 of 120 on a track of
        // 201 px is 100.5, which lround takes to 101.
        const int expected =
            given == 0 ? 0 : static_cast<int>(std::lround(l.tracks[i].height * static_cast<double>(row.correct) / given));
        EXPECT_EQ(measured_bar(l.tracks[i]), expected);
        // Bars of sessions ended early are left out here, because their lowest pixel may belong to
        // the hatch.
        if (expected > 0 && !row.ended_early()) {
            EXPECT_EQ(pixel(surface.get(), l.tracks[i].centerx(), l.tracks[i].bottom() - 1), screen->bar_colour());
        }
    }
    // The 120-of-120 session fills its track; the 60-of-120 one half of it.
    EXPECT_EQ(measured_bar(l.tracks[4]), l.tracks[4].height);
    // One pixel of tolerance, because a track of odd height has no exact half.
    EXPECT_NEAR(measured_bar(l.tracks[2]), l.tracks[2].height / 2, 1);
}

TEST_P(RecordsScreenTest, SessionsEndedEarlyAreHatchedAndLabelled) {
    const RecordsModel model = build_records_model(contents, at("2025-03-19T15:00:00"));
    screen->draw(surface.get(), model);
    const RecordsScreen::Layout l = screen->layout(GetParam().width, GetParam().height, model.bars.size());
    // The small font's line skip gives the height of the area searched for the label, which is two
    // lines.
    const int ls = screen->small_font().line_skip();
    for (std::size_t i = 0; i < model.bars.size(); ++i) {
        SCOPED_TRACE(i);
        const Rect& t = l.tracks[i];
        // The area reaches 10 px past the track on either side, as a label may be wider than its
        // bar.
        const Rect label{t.x - 10, l.label_top, t.width + 20, 2 * ls};
        // The part of the track that the bar covers, worked out from the same two numbers as the
        // height: right and given.
        const Rect filled = RecordsScreen::filled_part(t, model.bars[i].right, model.bars[i].given);
        if (model.bars[i].ended_early) {
            EXPECT_GT(ink_in(surface.get(), label, screen->panel_colour()), 30) << "label above the track";
            // A bar under 20 px shows too little of the pattern for the shares below to mean much;
            // its label has been checked already.
            if (filled.height >= 20) {
                // Hatch and ground each have to take more than a quarter of the bar, so neither
                // may swamp the other. In a bar of 20 by 40 px that is more than 200 pixels each.
                EXPECT_GT(count_color(surface.get(), filled, screen->hatch_colour()), filled.width * filled.height / 4);
                EXPECT_GT(count_color(surface.get(), filled, screen->early_bar_colour()), filled.width * filled.height / 4);
            }
        } else {
            EXPECT_EQ(ink_in(surface.get(), label, screen->panel_colour()), 0) << "no label over a finished session";
            EXPECT_EQ(count_color(surface.get(), filled, screen->hatch_colour()), 0);
            // A finished bar is one flat colour, so the count equals the area exactly. This also
            // holds for an empty bar, where both sides are 0.
            EXPECT_EQ(count_color(surface.get(), filled, screen->bar_colour()), filled.width * filled.height);
        }
    }
    // The session stopped with no answer has no bar, and still its label.
    ASSERT_TRUE(model.bars[3].ended_early);
    EXPECT_EQ(model.bars[3].given, 0);
}

TEST_P(RecordsScreenTest, DatesStandUnderTheirBars) {
    const RecordsModel model = build_records_model(contents, at("2025-03-19T15:00:00"));
    screen->draw(surface.get(), model);
    const RecordsScreen::Layout l = screen->layout(GetParam().width, GetParam().height, model.bars.size());
    const int ls = screen->small_font().line_skip();
    // Bars 0 and 1 share 6 March: one label between them; every other bar
    // has a day of its own below it.
    const Color panel = screen->panel_colour();
    // Starts at 2 because the first two bars have a single label between them, which is looked for
    // separately below.
    for (std::size_t i = 2; i < l.tracks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(ink_in(surface.get(), Rect{l.tracks[i].x - 6, l.day_top, l.tracks[i].width + 12, ls}, panel), 20);
    }
    // Halfway between the left edge of the first track and the right edge of the second, where a
    // label shared by both has to be centred.
    const int shared_centre = (l.tracks[0].x + l.tracks[1].right()) / 2;
    EXPECT_GT(ink_in(surface.get(), Rect{shared_centre - 4, l.day_top, 8, ls}, panel), 5);
    // "3월" once, at the first bar.
    EXPECT_GT(ink_in(surface.get(), Rect{l.tracks[0].x, l.month_top, 2 * ls, ls}, panel), 20);
    // The search starts at the fourth track, so a month label that runs on past the first bar or
    // two does not count against it.
    EXPECT_EQ(ink_in(surface.get(), Rect{l.tracks[3].x, l.month_top, l.plot.right() - l.tracks[3].x, ls}, panel), 0);
}

TEST_P(RecordsScreenTest, SummaryLinesCountThisWeekAndTheWeekBefore) {
    const RecordsModel model = build_records_model(contents, at("2025-03-19T15:00:00"));
    // Of the eight rows three fall in each of the two weeks, and the two of 6 March in neither.
    // This week's 1540 seconds are 25.67 minutes and become 26, and 123 of 252 is 48.8 percent and
    // becomes 49. The week before has 1254 seconds, 20.9 minutes, which become 21.
    const std::vector<std::string> lines = screen->summary_lines(model);
    ASSERT_EQ(lines.size(), 2u);
    // This week: 200 + 640 + 700 s, 25.7 min; 123 right of 252.
    EXPECT_EQ(lines[0], "이번 주: 게임 3번, 26분, 맞힌 비율 49%");
    // The week before: 600 + 4 + 650 s; 180 right of 240.
    EXPECT_EQ(lines[1], "지난주: 게임 3번, 21분, 맞힌 비율 75%");
    screen->draw(surface.get(), model);
    const RecordsScreen::Layout l = screen->layout(GetParam().width, GetParam().height, model.bars.size());
    const int w = GetParam().width;
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(ink_in(surface.get(), Rect{0, l.summary_top + i * l.summary_step, w, 30}, constants.colors.BACKGROUND),
                  200);

    // 2 April 2025 is a Wednesday, so its week starts on 31 March and the one before on 24 March.
    // All the fixture's sessions are older, and each line has to say so in words instead of
    // showing zeros.
    const RecordsModel later = build_records_model(contents, at("2025-04-02T10:00:00"));
    EXPECT_EQ(screen->summary_lines(later),
              (std::vector<std::string>{"이번 주: 한 게임도 하지 않았습니다", "지난주: 한 게임도 하지 않았습니다"}));
}

TEST_P(RecordsScreenTest, WithoutRowsOneSentenceSaysHowToBegin) {
    SessionFileContents none;
    // No rows and a missing file: the state before the first game has been recorded.
    none.status = SessionFileStatus::Missing;
    screen->draw(surface.get(), build_records_model(none, at("2025-03-19T15:00:00")));
    const int w = GetParam().width, h = GetParam().height;
    const Color bg = constants.colors.BACKGROUND;
    EXPECT_EQ(count_color(surface.get(), Rect{0, 0, w, h}, screen->track_colour()), 0) << "no chart";
    EXPECT_EQ(count_color(surface.get(), Rect{0, 0, w, h}, screen->panel_colour()), 0) << "no panel";
    // A band 300 px high about the middle: rows 300 to 599 on the 900 px screen, 220 to 519 on the
    // 740 px one. The last check takes the strip from row 100 down to the top of this band.
    EXPECT_GT(ink_in(surface.get(), Rect{0, h / 2 - 150, w, 300}, bg), 500) << "the sentence";
    EXPECT_GT(ink_in(surface.get(), Rect{0, 20, w, 70}, bg), 200) << "the title";
    EXPECT_GT(ink_in(surface.get(), Rect{0, h - 50, w, 50}, bg), 100) << "the way back";
    // Between them, nothing.
    EXPECT_EQ(ink_in(surface.get(), Rect{0, 100, w, h / 2 - 150 - 100}, bg), 0);
}

TEST_P(RecordsScreenTest, ThirtyBarsFitAndEveryDayLabelIsLegible) {
    SessionFileContents many;
    // The fixture's eight rows are reused in turn, so finished and stopped sessions both occur,
    // but each copy gets a day of its own from 1 January to 9 February.
    for (int i = 0; i < 40; ++i) {
        SessionRecord r = contents.rows[static_cast<std::size_t>(i) % contents.rows.size()];
        r.started_at = at("2025-01-01T09:00:00") + static_cast<LocalMicros>(i) * 86400 * 1000000LL;
        // The end is set along with the start, since the order of the bars and the choice of the
        // last thirty depend on it. The thirty that remain run from 11 January to 9 February.
        r.ended_at = r.started_at + 600 * 1000000LL;
        many.rows.push_back(r);
    }
    const RecordsModel model = build_records_model(many, at("2025-02-10T10:00:00"));
    // An ASSERT, because the layout below is asked for exactly 30 tracks and would not match a
    // drawing with another number of bars.
    ASSERT_EQ(model.bars.size(), 30u);
    screen->draw(surface.get(), model);
    const RecordsScreen::Layout l = screen->layout(GetParam().width, GetParam().height, 30);
    EXPECT_LE(l.tracks.back().right(), l.plot.right());
    // The narrowest a bar may get when the chart is full, at the smaller screen size as well.
    EXPECT_GE(l.tracks.front().width, 12);
    // Thirty different days: each stands under its bar. The whole width of
    // the bar is looked at: the middle of a label such as "11" is the gap
    // between its digits in some faces (the built-in one, for instance).
    for (int i = 0; i < 30; ++i) {
        const Rect& t = l.tracks[static_cast<std::size_t>(i)];
        // The search covers the whole row of day labels, down to where the months begin. A single
        // pixel is enough, as the question is only whether each day has a label.
        EXPECT_GT(ink_in(surface.get(), Rect{t.x, l.day_top, t.width, l.month_top - l.day_top},
                         screen->panel_colour()),
                  0)
            << i;
    }
}

TEST_P(RecordsScreenTest, DamagedRowsAreMentioned) {
    SessionFileContents damaged = contents;
    damaged.skipped = 2;
    const RecordsModel model = build_records_model(damaged, at("2025-03-19T15:00:00"));
    screen->draw(surface.get(), model);
    ASSERT_TRUE(RecordsScreen::has_note(model));
    // The last argument tells the layout that there is a note, as has_note() has just confirmed.
    // Without it the panel's bottom could differ from the one drawn, and the strip below would be
    // searched in the wrong place.
    const RecordsScreen::Layout l = screen->layout(GetParam().width, GetParam().height, model.bars.size(), true);
    const int ls = screen->small_font().line_skip();
    EXPECT_GT(ink_in(surface.get(), Rect{0, l.panel.bottom() + 4, GetParam().width, ls}, constants.colors.BACKGROUND),
              100);
    // The wording is checked apart from the drawing: the count is passed as text and put in place
    // of the named placeholder.
    EXPECT_EQ(screen->text("records_damaged", {{"count", "2"}}), "기록 가운데 2줄은 손상되어 건너뛰었습니다.");
}

// Every TEST_P above runs once for each of these sizes.
INSTANTIATE_TEST_SUITE_P(BothDesktopSizes, RecordsScreenTest, ::testing::Values(Size{1440, 900}, Size{1100, 740}));

TEST(RecordsScreenTexts, EveryTextIsInTheTableAndReadable) {
    const LanguageManager lang;
    for (const TextEntry& entry : TRANSLATIONS) {
        const std::string key = entry.key;
        // rfind with position 0 can match only at the very start, so this is a test for the
        // prefix. A text equal to its own key counts as missing.
        if (key.rfind("records_", 0) == 0) {
            EXPECT_NE(lang.get_text(key), key);
        }
    }
    // The loop above sees only keys that are in the table, so an entry taken out of it would go
    // unnoticed. Naming the keys here catches that, and it also covers press_esc, which lacks the
    // prefix.
    for (const char* key : {"records_title", "records_legend", "records_stopped", "records_stopped_legend",
                            "records_percent", "records_month", "records_this_week", "records_last_week",
                            "records_week_line", "records_week_line_no_answers", "records_week_none",
                            "records_minutes", "records_under_a_minute", "records_empty", "records_unreadable",
                            "records_damaged", "press_esc"})
        EXPECT_NE(lang.get_text(key), key) << key;

    const TitleConstants constants = title_constants_for(ScreenSize{1100, 740});
    const RecordsScreen screen(lang, constants);
    // The screen reports its own pairs of text colour and ground, so a new text is covered only if
    // its pair is added to that list. 4.5 is the WCAG AA minimum for text of normal size.
    for (const auto& [text_colour, ground] : screen.text_colour_pairs())
        EXPECT_GE(contrast(text_colour, ground), 4.5);
    // No text smaller than the guide page's lines.
    EXPECT_GE(screen.small_font().size(), constants.font_size_small);
}
