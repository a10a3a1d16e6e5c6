// The frame view: every member a frame shows takes part in ==, so that no
// change on screen can leave a stale frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/pixel_support.h"
#include "support/test_support.h"

using namespace larnivo;

using namespace pixel_support;
using namespace testing_support;

namespace {

// A view of each state with every member it shows set.
FrameView play_view(const Game& g) {
    FrameView v;
    // Feedback shows over the question, so this one base view serves both the play cases and the
    // feedback cases of the table below.
    v.state = GAME_STATES::FEEDBACK;
    PlayView p;
    p.hud_left = {"단계 1", "문항 1 / 6"};
    p.hud_center = "알맞은 것을 골라 주세요.";
    p.hud_right = {"점수 0"};
    p.prompt = "'높다' 의 반대말은?";
    p.options = {"밝다", "낮다", "느리다", "뜨겁다"};
    // Laid out for four options to match the list above; the changes below index options[1] and
    // options[2] and set focus to 3, so fewer than four would break them.
    p.layout = layout_play(4, g.constants(), g.settings());
    p.focus = 0;
    v.play = p;
    v.feedback_visible = true;
    v.feedback_text = "맞았습니다.";
    v.feedback_color = COLORS.SUCCESS;
    return v;
}

// Fills in just the members that belong to the given state and leaves the rest at their defaults,
// so a difference between two such views comes from the one member a case changes.
FrameView state_view(const std::string& state) {
    FrameView v;
    v.state = state;
    // Both summary states get the same line, so the "state" case, which turns level_complete into
    // game_complete, differs on screen by the state alone.
    if (state == GAME_STATES::LEVEL_COMPLETE || state == GAME_STATES::GAME_COMPLETE) v.summary_lines = {"점수 3 / 6"};
    if (state == GAME_STATES::LICENSE) v.guide_scroll = 2;
    if (state == GAME_STATES::MENU) v.title_button = "G: 다른 게임";
    if (state == GAME_STATES::TITLES) {
        // Two rectangles for the two cards below; the size is fixed here and not taken from a
        // game, as this function has none at hand.
        const std::vector<Rect> cards = layout_title_cards(2, title_constants_for({1440, 900}));
        v.titles = TitlesView{"무엇을 할까요?", "할 게임을 고르세요.",
                              {TitleCardView{"반대말 찾기", "낱말과 뜻이 반대인 말을 고릅니다.", cards[0]},
                               TitleCardView{"비슷한말 찾기", "낱말과 뜻이 비슷한 말을 고릅니다.", cards[1]}},
                              0};
    }
    if (state == GAME_STATES::RECORDS) {
        RecordsModel m;
        m.sessions = 2;
        m.bars = {SessionBar{3, 6, LocalDate{2026, 12, 14}, false}, SessionBar{1, 2, LocalDate{2026, 12, 15}, true}};
        // The week's totals agree with the two bars: 3 + 1 = 4 right out of 6 + 2 = 8 given.
        m.this_week = WeekSummary{2, 600, 4, 8};
        v.records = m;
    }
    return v;
}

// Draws a view onto a surface of its own, so two views can be compared without touching the game's
// screen or state.
SurfacePtr composed(Game& g, const FrameView& v) {
    auto s = make_surface(g.constants().screen_width, g.constants().screen_height);
    compose_frame(v, g.ui_renderer(), s.get(), g.constants().colors.BACKGROUND);
    // The renderer is shared with the game and the surface passes to the caller, who soon frees
    // it; the renderer must be back on the game's screen before that.
    g.ui_renderer().set_screen(g.screen());
    return s;
}

}  // namespace

TEST(FrameView, EveryMemberShownOnScreenTakesPartInEquality) {
    HeadlessGame h;
    Game& g = *h.game;
    // One row per member: base builds a fresh view in which the member shows, and change alters
    // that member alone. A member added to FrameView needs a row here, as nothing else would
    // notice its absence.
    struct Change {
        std::string member;
        std::function<FrameView()> base;
        std::function<void(FrameView&)> change;
    };
    auto play = [&] { return play_view(g); };
    const std::vector<Change> changes = {
        {"state", [] { return state_view("level_complete"); }, [](FrameView& v) { v.state = "game_complete"; }},
        {"play", play, [](FrameView& v) { v.play.reset(); }},
        {"play.hud_left", play, [](FrameView& v) { v.play->hud_left[0] = "단계 2"; }},
        {"play.hud_center", play, [](FrameView& v) { v.play->hud_center = "다시"; }},
        {"play.hud_right", play, [](FrameView& v) { v.play->hud_right[0] = "점수 1"; }},
        {"play.prompt", play, [](FrameView& v) { v.play->prompt = "'길다' 의 반대말은?"; }},
        {"play.options", play, [](FrameView& v) { v.play->options[2] = "짧다"; }},
        {"play.layout.board", play, [](FrameView& v) { v.play->layout.board.height -= 10; }},
        {"play.layout.prompt", play, [](FrameView& v) { v.play->layout.prompt.y += 40; }},
        {"play.layout.options", play, [](FrameView& v) { v.play->layout.options[1].x += 4; }},
        {"play.focus", play, [](FrameView& v) { v.play->focus = 3; }},
        {"feedback_visible", play, [](FrameView& v) { v.feedback_visible = false; }},
        {"feedback_text", play, [](FrameView& v) { v.feedback_text = "뜻이 정반대인 낱말을 찾아 보세요."; }},
        {"feedback_color", play, [](FrameView& v) { v.feedback_color = COLORS.ERROR; }},
        {"summary_lines", [] { return state_view("level_complete"); },
         [](FrameView& v) { v.summary_lines = {"점수 4 / 6"}; }},
        {"summary_lines (game complete)", [] { return state_view("game_complete"); },
         [](FrameView& v) { v.summary_lines = {"점수 5 / 6"}; }},
        {"guide_scroll", [] { return state_view("license"); }, [](FrameView& v) { v.guide_scroll = 3; }},
        {"records", [] { return state_view("records"); }, [](FrameView& v) { v.records->bars[0].right = 5; }},
        {"title_button", [] { return state_view("menu"); }, [](FrameView& v) { v.title_button.clear(); }},
        {"titles.heading", [] { return state_view("titles"); }, [](FrameView& v) { v.titles->heading = "골라 주세요"; }},
        {"titles.hint", [] { return state_view("titles"); }, [](FrameView& v) { v.titles->hint.clear(); }},
        {"titles.cards.name", [] { return state_view("titles"); },
         [](FrameView& v) { v.titles->cards[1].name = "속담 잇기"; }},
        {"titles.cards.line", [] { return state_view("titles"); },
         [](FrameView& v) { v.titles->cards[0].line = "뜻이 반대인 말"; }},
        {"titles.cards.rect", [] { return state_view("titles"); },
         [](FrameView& v) { v.titles->cards[1].rect.y += 20; }},
        {"titles.focus", [] { return state_view("titles"); }, [](FrameView& v) { v.titles->focus = 1; }},
    };
    for (const Change& c : changes) {
        const FrameView before = c.base();
        // A copy rather than a second call of base, so the two views can differ only by what
        // change does.
        FrameView after = before;
        c.change(after);
        // The member shows on screen ...
        EXPECT_FALSE(same_pixels(composed(g, before).get(), composed(g, after).get())) << c.member;
        // ... so equality must see it, or the screen would keep the old frame.
        EXPECT_NE(before, after) << c.member;
        // Guards the other direction: an operator== that always gave false would pass the check
        // above, but fails here on an untouched copy.
        EXPECT_EQ(before, FrameView(before)) << c.member;
    }
}

TEST(FrameView, WhatAStateDoesNotShowComposesNothing) {
    // The game's own view of a state leaves the members it does not show at
    // their defaults, so a change the player cannot see keeps the frame.
    HeadlessGame h;
    Game& g = *h.game;
    // Taken before the guide is opened, as the baseline for the comparison at the end.
    const FrameView menu = g.frame_view();
    EXPECT_FALSE(menu.play.has_value());
    EXPECT_TRUE(menu.summary_lines.empty());
    g.handle_input(Input{InputKind::GuideKey});
    Input scroll{InputKind::ScrollLines};
    scroll.amount = 2;
    g.handle_input(scroll);
    g.handle_input(Input{InputKind::Escape});
    // Holds only if the menu's view leaves out the scroll of 2 lines, whether or not the game
    // still remembers it.
    EXPECT_EQ(g.frame_view(), menu) << "the guide's scroll does not show in the menu";
}

TEST(RecordsScreenInTheGame, ReadsTheSessionFileEachTimeItOpens) {
    // Each size gets a new game, so the row counts below start from nothing both times.
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}}) {
        HeadlessGame h(size);
        Game& g = *h.game;
        // Plays one session from the menu and back: a key starts it, each answer is followed by
        // the end of its pause, and Escape leaves early, which is why both bars are expected to
        // have ended_early set.
        auto session = [&](std::vector<bool> answers) {
            g.handle_input(Input{InputKind::KeyPress});
            for (bool right : answers) {
                scripted_play::answer(g, right);
                scripted_play::finish_pause(g);
            }
            g.handle_input(Input{InputKind::Escape});
        };
        session({true});
        session({false, true});
        ASSERT_EQ(h.rows().size(), 2u);

        push_key(SDLK_r);
        h.frame(true);
        ASSERT_EQ(g.fields().state, "records");
        // A reference into the game's live state, so it is read only while this records screen is
        // open; later checks fetch the fields again.
        const RecordsModel& m = g.fields().records;
        ASSERT_EQ(m.bars.size(), 2u);
        EXPECT_EQ(m.bars[0].right, 1);
        EXPECT_EQ(m.bars[0].given, 1);
        EXPECT_EQ(m.bars[1].right, 1);
        // Bars run from oldest to newest: the second session answered wrong, then right, giving 1
        // right of 2.
        EXPECT_EQ(m.bars[1].given, 2);
        EXPECT_TRUE(m.bars[0].ended_early && m.bars[1].ended_early);
        // The frame is the records screen of what the file holds.
        auto want = make_surface(size.width, size.height);
        // Drawn from the same model, so this checks the drawing alone; the numbers in the model
        // were checked above.
        RecordsScreen(g.texts(), g.constants()).draw(want.get(), m);
        EXPECT_TRUE(same_pixels(g.screen(), want.get())) << size.width;

        push_key(SDLK_ESCAPE);
        h.frame(true);
        EXPECT_EQ(g.fields().state, "menu");
        session({true, true});
        push_click(10, 10);  // a press elsewhere on the menu starts a game; on the button it opens the records
        h.frame();
        ASSERT_EQ(g.fields().state, "playing");
        // Left without an answer, yet this game still counts as a session in the total below.
        g.handle_input(Input{InputKind::Escape});
        const Rect button = menu_records_button(g.constants());
        push_click(button.centerx(), button.centery());
        h.frame();
        ASSERT_EQ(g.fields().state, "records");
        // The 2 earlier sessions, the one with two right answers and the unanswered one started by
        // the click make 4.
        EXPECT_EQ(g.fields().records.bars.size(), 4u) << "read afresh: two more sessions";
        // Finger positions are fractions of the window, so this is its middle at either size.
        push_finger(0.5f, 0.5f);  // a tap returns
        h.frame();
        EXPECT_EQ(g.fields().state, "menu");
    }
}
