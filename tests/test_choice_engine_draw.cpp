// The frame composition of the controller, drawn by a headless game into its
// off-screen surface at both extreme screen sizes: the play screen's board,
// buttons and focus ring at the worked rectangles, the feedback message, the
// white layer of the completion screens and the size search of the prompt.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/scripted_play.h"
#include "engine/web_dom_overlay.h"
#include "shared/senior_helpers.h"
#include "support/pixel_support.h"
#include "support/test_support.h"

using namespace larnivo;

using namespace pixel_support;
using namespace testing_support;

namespace {

struct PlayCase {
    ScreenSize size;
    Rect board;
    Rect prompt;
    Rect options[4];
    Rect ring0;           // focus ring around option 0
    int fitted_fallback;  // prompt size when no tested size fits
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.size.width << "x" << c.size.height; }

const PlayCase kLarge{{1440, 900},
                      {160, 130, 1120, 380},
                      {188, 150, 1064, 340},
                      {{160, 536, 548, 126}, {732, 536, 548, 126}, {160, 686, 548, 126}, {732, 686, 548, 126}},
                      {154, 530, 560, 138},
                      29};
const PlayCase kSmall{{1100, 740},
                      {40, 130, 1020, 268},
                      {68, 150, 964, 228},
                      {{40, 424, 498, 126}, {562, 424, 498, 126}, {40, 574, 498, 126}, {562, 574, 498, 126}},
                      {34, 418, 510, 138},
                      24};

Color blend(Color c, Color p, int a) {
    auto ch = [a](int cc, int pp) { return static_cast<Uint8>(cc * a / 255 + pp * (255 - a) / 255); };
    return Color{ch(c.r, p.r), ch(c.g, p.g), ch(c.b, p.b)};
}

// Pixels around the ring rectangle (2 px margin), the button inside it left
// out, that break the ring model: ACCENT in the 4-px band along the inside
// of the ring rectangle (radius 18), BACKGROUND outside it and in the gap
// between ring and button; near an arc either passes.
int ring_mismatches(const SDL_Surface* s, const Rect& ring, const Rect& button) {
    int failures = 0;
    for (int y = ring.y - 2; y < ring.bottom() + 2; ++y)
        for (int x = ring.x - 2; x < ring.right() + 2; ++x) {
            if (button.contains_point(x, y)) continue;
            const Color got = pixel(s, x, y);
            const int band = band_membership(ring, 18, 4, x, y);
            const bool ok = band == 1    ? got == COLORS.ACCENT
                            : band == -1 ? got == COLORS.BACKGROUND
                                         : (got == COLORS.ACCENT || got == COLORS.BACKGROUND);
            if (!ok && ++failures <= 5)
                ADD_FAILURE() << "ring pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
                              << int(got.b);
        }
    return failures;
}

// The panel model inside `rect` only (what lies outside is not looked at):
// `border` in the band, `fill` further in, except inside `skip`.
int inside_mismatches(const SDL_Surface* s, const Rect& rect, int radius, int width, Color fill, Color border,
                      const Rect& skip) {
    int failures = 0;
    for (int y = rect.y; y < rect.bottom(); ++y)
        for (int x = rect.x; x < rect.right(); ++x) {
            if (skip.contains_point(x, y)) continue;
            const int band = band_membership(rect, radius, width, x, y);
            const int outer = rounded_membership(rect, radius, x, y);
            const Color got = pixel(s, x, y);
            bool ok = true;
            if (band == 1) ok = got == border;
            else if (outer == 1 && band == -1) ok = got == fill;
            if (!ok && ++failures <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
                              << int(got.b);
        }
    return failures;
}

class PlayScreenTest : public ::testing::TestWithParam<PlayCase> {
protected:
    void SetUp() override {
        h = std::make_unique<HeadlessGame>(GetParam().size);
        push_key(SDLK_SPACE);  // menu -> first question
        h->frame(true);
        ASSERT_EQ(game().fields().state, "playing");
    }
    Game& game() { return *h->game; }
    SDL_Surface* screen() { return game().screen(); }
    const Trial& trial() { return *game().levels().get_current_trial(); }

    // Where the label of option i stands: its box centred on the button.
    Rect label_box(int i) {
        const Font& f = *game().ui_renderer().font_medium;
        const Rect& r = GetParam().options[i];
        return Rect::centered(r.centerx(), r.centery(), f.measure(trial().options[i]), f.height());
    }

    // The ring lies around option `focused` and nowhere else.
    void expect_ring_on(int focused) {
        const PlayCase& pc = GetParam();
        const Rect& button = pc.options[focused];
        const Rect ring = button.inflate(12, 12);
        EXPECT_EQ(ring_mismatches(screen(), ring, button), 0) << "ring on " << focused;
        EXPECT_EQ(count_color(screen(), Rect{0, 0, pc.size.width, pc.size.height}, COLORS.ACCENT),
                  count_color(screen(), ring, COLORS.ACCENT))
            << "ACCENT outside the ring on " << focused;
        // The 2-px gap between ring and button, halfway down both sides.
        const int cy = button.centery();
        for (int x : {button.x - 2, button.x - 1, button.right(), button.right() + 1})
            EXPECT_EQ(pixel(screen(), x, cy), COLORS.BACKGROUND) << x;
        for (int x : {button.x - 6, button.x - 3, button.right() + 2, button.right() + 5})
            EXPECT_EQ(pixel(screen(), x, cy), COLORS.ACCENT) << x;
        EXPECT_EQ(pixel(screen(), button.x - 7, cy), COLORS.BACKGROUND);
        EXPECT_EQ(pixel(screen(), button.right() + 6, cy), COLORS.BACKGROUND);
    }

    std::unique_ptr<HeadlessGame> h;
};

}  // namespace

TEST_P(PlayScreenTest, LayoutIsTheWorkedOne) {
    const PlayCase& pc = GetParam();
    EXPECT_EQ(game().fields().layout.board, pc.board);
    EXPECT_EQ(game().fields().layout.prompt, pc.prompt);
    ASSERT_EQ(game().fields().layout.options.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game().fields().layout.options[i], pc.options[i]) << i;
    EXPECT_EQ(pc.options[0].inflate(12, 12), pc.ring0);
}

TEST_P(PlayScreenTest, BoardAndButtonsAreFramedPanels) {
    const PlayCase& pc = GetParam();
    // The prompt is one line centred in the prompt rectangle.
    const std::unique_ptr<Font> font = load_ui_font(game().constants().font_size_medium);
    const Font& pf = *font;
    const int pw = pf.measure(trial().prompt);
    ASSERT_LE(pw, pc.prompt.width);
    const Rect prompt_box = Rect::midtop(pc.prompt.centerx(), pc.prompt.y + (pc.prompt.height - pf.line_skip()) / 2,
                                         pw, pf.height());
    EXPECT_EQ(panel_mismatches(screen(), pc.board, 24, 2, COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BACKGROUND,
                               {prompt_box}),
              0);
    EXPECT_GT(count_color(screen(), prompt_box, COLORS.BLACK), 0);
    // Inside the board, clear of its corners, the prompt is the only ink.
    EXPECT_EQ(ink_in(screen(), pc.board.inflate(-48, -6), COLORS.WHITE), ink_in(screen(), prompt_box, COLORS.WHITE));

    for (int i = 1; i < 4; ++i) {  // option 0 carries the ring in its margin
        EXPECT_EQ(panel_mismatches(screen(), pc.options[i], 18, 3, COLORS.WHITE, COLORS.PANEL_BORDER,
                                   COLORS.BACKGROUND, {label_box(i)}),
                  0)
            << "option " << i;
    }
    EXPECT_EQ(inside_mismatches(screen(), pc.options[0], 18, 3, COLORS.WHITE, COLORS.PANEL_BORDER, label_box(0)), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(count_color(screen(), label_box(i), COLORS.BLACK), 0) << "label " << i;
        EXPECT_EQ(label_box(i).centerx(), pc.options[i].centerx());
    }
}

TEST_P(PlayScreenTest, WholeFrameEqualsThePlayScreenComposedFromItsParts) {
    const PlayCase& pc = GetParam();
    const int W = pc.size.width;
    const TitleConstants k = game().constants();
    const LevelInfo info = game().levels().get_level_info();
    auto want = make_surface(W, pc.size.height);
    fill(want.get(), COLORS.BACKGROUND);
    auto small = load_ui_font(k.font_size_small);
    auto medium = load_ui_font(k.font_size_medium);
    draw_panel(want.get(), Rect{20, 16, W - 40, 96}, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 2);
    draw_text(want.get(), *small, "단계 " + std::to_string(info.level), COLORS.BLACK, Anchor::TopLeft, 40, 30);
    draw_text(want.get(), *small, "문항 " + std::to_string(info.question) + " / 6", COLORS.BLACK, Anchor::TopLeft, 40,
              60);
    draw_text(want.get(), *medium, "알맞은 것을 골라 주세요.", COLORS.HEADER, Anchor::Center, W / 2, 54);
    draw_text(want.get(), *small, "점수 0", COLORS.BLACK, Anchor::TopRight, W - 40, 30);
    draw_panel(want.get(), pc.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);
    draw_wrapped_text(want.get(), trial().prompt, *medium, COLORS.BLACK, pc.prompt, 8, TextAlign::Center);
    for (int i = 0; i < 4; ++i)
        draw_button(want.get(), pc.options[i], trial().options[i], *medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                    COLORS.BLACK);
    draw_rounded_outline(want.get(), pc.ring0, COLORS.ACCENT, 4, 18);
    EXPECT_TRUE(same_pixels(screen(), want.get()));
}

TEST_P(PlayScreenTest, FocusRingStartsOnOptionZeroAndFollowsTheArrows) {
    expect_ring_on(0);
    struct Step {
        SDL_Keycode key;
        int focused;
    };
    for (const Step& s : {Step{SDLK_RIGHT, 1}, Step{SDLK_DOWN, 3}, Step{SDLK_LEFT, 2}, Step{SDLK_DOWN, 2},
                          Step{SDLK_UP, 0}, Step{SDLK_LEFT, 0}}) {
        push_key(s.key);
        h->frame(true);
        ASSERT_EQ(game().fields().keyboard_focus_index, s.focused);
        expect_ring_on(s.focused);
    }
}

TEST_P(PlayScreenTest, RingStaysOnTheFocusedOptionDuringFeedback) {
    const PlayCase& pc = GetParam();
    push_key(SDLK_RIGHT);
    h->frame(true);
    // The mouse answers with option 2; the ring stays on option 1.
    push_click(pc.options[2].centerx(), pc.options[2].centery());
    h->frame(true);
    ASSERT_EQ(game().fields().state, "feedback");
    expect_ring_on(1);
    for (int i = 0; i < 30; ++i) h->frame(true);
    ASSERT_EQ(game().fields().state, "feedback");
    expect_ring_on(1);
}

TEST_P(PlayScreenTest, FeedbackFrameTakesTheColourOfTheResult) {
    const PlayCase& pc = GetParam();
    const int W = pc.size.width, H = pc.size.height;
    for (bool right : {true, false}) {
        HeadlessGame fresh(pc.size);
        Game& g = *fresh.game;
        g.start_level(0);
        const Trial& t = *g.levels().get_current_trial();
        const int choice = right ? t.correct_index : (t.correct_index + 1) % 4;
        push_click(pc.options[choice].centerx(), pc.options[choice].centery());
        fresh.frame(true);
        ASSERT_EQ(g.fields().state, "feedback");

        const Color color = right ? COLORS.SUCCESS : COLORS.ERROR;
        const Color other = right ? COLORS.ERROR : COLORS.SUCCESS;
        EXPECT_EQ(g.fields().feedback_text, g.texts().get_text(right ? "correct" : "wrong"));
        const Font& f = *g.ui_renderer().font_medium;
        const Rect box = Rect::centered(W / 2, H - 52, f.measure(g.fields().feedback_text), f.height());
        const Rect frame = box.inflate(36, 20);
        EXPECT_EQ(inside_mismatches(g.screen(), frame, 14, 3, COLORS.WHITE, color, box), 0) << right;
        EXPECT_GT(count_color(g.screen(), box, color), 0);
        EXPECT_EQ(count_color(g.screen(), Rect{0, 0, W, H}, other), 0);
        // The message is drawn over whatever lies beneath: at 740 the lower
        // buttons reach down to 700, below the top of the frame.
        if (H == 740) {
            EXPECT_LT(frame.y, pc.options[2].bottom());
        }
    }
}

// A frame composed only where it changed (the score, the focus, the
// message) equals the whole frame composed anew: through a level played with
// the arrows, Space and clicks, right and wrong answers, messages coming and
// going, the next question and the level's end.
TEST_P(PlayScreenTest, FramesComposedInPartsEqualWholeFrames) {
    const PlayCase& pc = GetParam();
    const long partly_before = game().partly_composed_frames();
    int compared = 0;
    // After each frame: keep what is on the screen, compose it whole, compare.
    auto check = [&](const std::string& step) {
        SurfacePtr drawn(SDL_ConvertSurface(screen(), screen()->format, 0));
        ASSERT_TRUE(drawn);
        game().request_redraw();
        game().draw();
        EXPECT_TRUE(same_pixels(drawn.get(), screen())) << step;
        ++compared;
    };
    for (int question = 0; question < 6 && game().fields().state == "playing"; ++question) {
        const Trial& t = trial();
        push_key(question % 2 ? SDLK_RIGHT : SDLK_DOWN);
        h->frame(true);
        check("arrow, question " + std::to_string(question));
        const int wrong = (t.correct_index + 1) % 4;
        const int choice = question % 3 == 1 ? wrong : t.correct_index;
        if (question % 2) {
            push_click(pc.options[choice].centerx(), pc.options[choice].centery());
        } else {
            // Space answers with the focused option.
            // The answers stand two by two: 0 1 over 2 3.
            for (int moves = 0; moves < 4 && game().fields().keyboard_focus_index != choice; ++moves) {
                const int focus = game().fields().keyboard_focus_index;
                push_key(focus / 2 != choice / 2 ? (focus < choice ? SDLK_DOWN : SDLK_UP)
                                                 : (focus < choice ? SDLK_RIGHT : SDLK_LEFT));
                h->frame(true);
                check("to the answer, question " + std::to_string(question));
            }
            ASSERT_EQ(game().fields().keyboard_focus_index, choice);
            push_key(SDLK_SPACE);
        }
        h->frame(true);
        ASSERT_EQ(game().fields().state, "feedback");
        check("answered, question " + std::to_string(question));
        push_key(SDLK_LEFT);  // the focus moves under the message
        h->frame(true);
        check("arrow under the message, question " + std::to_string(question));
        h->finish_pause();
        h->frame(true);
        check("after the message, question " + std::to_string(question));
    }
    EXPECT_EQ(game().fields().state, "level_complete");
    EXPECT_GT(compared, 20);
    // The answers' frames, at least, were composed in parts.
    EXPECT_GE(game().partly_composed_frames() - partly_before, 6);
}

TEST_P(PlayScreenTest, MessageGoesWhenTheCountdownEnds) {
    const PlayCase& pc = GetParam();
    push_key(SDLK_SPACE);
    h->frame(true);
    ASSERT_GT(game().fields().feedback_timer, 0);
    const Rect strip{0, pc.size.height - 90, pc.size.width, 80};
    const int with_message = count_color(screen(), strip, game().fields().feedback_color);
    EXPECT_GT(with_message, 0);
    h->finish_pause();
    h->frame(true);
    EXPECT_EQ(game().fields().feedback_timer, 0);
    EXPECT_EQ(count_color(screen(), Rect{0, 0, pc.size.width, pc.size.height}, COLORS.SUCCESS), 0);
    EXPECT_EQ(count_color(screen(), Rect{0, 0, pc.size.width, pc.size.height}, COLORS.ERROR), 0);
}

TEST_P(PlayScreenTest, CompletionScreensTintTheBareBackground) {
    const PlayCase& pc = GetParam();
    const int W = pc.size.width, H = pc.size.height;
    struct Case {
        std::string state;
        int alpha;
    };
    for (const Case& c : {Case{"level_complete", 215}, Case{"game_complete", 225}}) {
        // Reach the screen from a drawn play screen, the way a player does.
        if (c.state == "game_complete") game().start_level(19);
        h->frame(true);
        scripted_play::play_level(game(), 3);
        h->frame(true);
        ASSERT_EQ(game().fields().state, c.state);
        const Color tint = blend(Color{255, 255, 255}, COLORS.BACKGROUND, c.alpha);
        // Where the board, the buttons and the status bar stood, only the
        // tinted background shows.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0},
                                                                   {pc.board.x, pc.board.centery()},
                                                                   {pc.board.x + 1, pc.board.y + 100},
                                                                   {pc.options[0].x + 1, pc.options[0].centery()},
                                                                   {pc.options[3].right() - 2, pc.options[3].y + 60},
                                                                   {pc.ring0.x + 1, pc.ring0.centery()},
                                                                   {21, 64},
                                                                   {W - 1, H - 1}})
            EXPECT_EQ(pixel(screen(), x, y), tint) << c.state << " at " << x << "," << y;
        // Nothing but the tint outside the band of the texts (rows H/2-130 to H/2+150).
        const std::vector<Rect> texts{Rect{0, H / 2 - 130, W, 280}};
        EXPECT_EQ(ink_outside(screen(), texts, tint), 0) << c.state;
        EXPECT_EQ(count_color(screen(), Rect{0, 0, W, H}, COLORS.PANEL_BORDER), 0) << c.state;
    }
}

TEST_P(PlayScreenTest, PromptThatFitsOpensOnlyTheMediumSize) {
    const int medium = game().constants().font_size_medium;
    PlayScreen& play = game().ui_renderer().play_screen();
    ASSERT_EQ(play.opened_sizes().size(), 1u);
    EXPECT_EQ(play.opened_sizes().begin()->first, medium);
    EXPECT_EQ(play.fitted_size(game().fields().layout.prompt, trial().prompt), medium);
}

TEST_P(PlayScreenTest, PromptTooTallForEveryTestedSizeIsDrawnBelowTheFloor) {
    const PlayCase& pc = GetParam();
    std::string tall;
    for (int i = 0; i < 20; ++i) tall += "가나다\n";
    PlayScreen& play = game().ui_renderer().play_screen();
    EXPECT_EQ(play.fitted_size(pc.prompt, tall), pc.fitted_fallback);

    // Drawn: the block of the final size, starting at the top of the rectangle.
    PlayView view;
    view.prompt = tall;
    view.layout.board = pc.board;
    view.layout.prompt = pc.prompt;
    fill(screen(), COLORS.WHITE);
    play.draw(screen(), view, true);
    auto want_surface = make_surface(pc.size.width, pc.size.height);
    fill(want_surface.get(), COLORS.WHITE);
    draw_panel(want_surface.get(), pc.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);
    draw_wrapped_text(want_surface.get(), tall, *load_ui_font(pc.fitted_fallback), COLORS.BLACK, pc.prompt, 8,
                      TextAlign::Center);
    EXPECT_TRUE(same_pixels(screen(), want_surface.get()));

    // Every tested size and the final one are in the cache, nothing else.
    std::vector<int> sizes;
    for (const auto& entry : play.opened_sizes()) sizes.push_back(entry.first);
    std::vector<int> want;
    for (int s = pc.fitted_fallback; s <= game().constants().font_size_medium; s += 2) want.push_back(s);
    EXPECT_EQ(sizes, want);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PlayScreenTest, ::testing::Values(kLarge, kSmall),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                             return std::to_string(info.param.size.width) + "x" +
                                    std::to_string(info.param.size.height);
                         });

// --- frames that show nothing new -------------------------------------------------

namespace {

SurfacePtr snapshot(SDL_Surface* s) { return SurfacePtr(SDL_ConvertSurface(s, s->format, 0)); }

// The current state drawn from scratch: no cached image, width or size
// search, and composed whatever the last frame showed.
void draw_from_scratch(Game& g) {
    Font::set_caching(false);
    g.set_skip_unchanged_frames(false);
    g.draw();
    g.set_skip_unchanged_frames(true);
    Font::set_caching(true);
}

// What the screen shows now equals what drawing the same state from scratch
// shows, pixel for pixel.
::testing::AssertionResult shows_frame_from_scratch(Game& g) {
    auto shown = snapshot(g.screen());
    draw_from_scratch(g);
    if (same_pixels(shown.get(), g.screen())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen differs from the frame drawn from scratch in state "
                                         << g.fields().state;
}

void scribble(SDL_Surface* s) {
    SDL_Rect r{0, 0, 64, 64};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, 255, 0, 0));
}

void push_window_event(Uint8 what, SDL_Window* window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window ? SDL_GetWindowID(window) : 0;
    SDL_PushEvent(&e);
}

void answer_by_click(HeadlessGame& h, bool right) {
    Game& g = *h.game;
    const Trial& t = *g.levels().get_current_trial();
    const Rect r = g.fields().layout.options[right ? t.correct_index : (t.correct_index + 1) % 4];
    push_click(r.centerx(), r.centery());
}

// Frames as the loop runs them, each drawn.
void frames(HeadlessGame& h, int n) {
    for (int i = 0; i < n; ++i) h.frame(true);
}

struct Scenario {
    std::string name;
    std::string final_state;
    std::function<void(HeadlessGame&)> drive;
};

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> list = {
        {"menu", "menu", [](HeadlessGame& h) { frames(h, 3); }},
        {"guide scrolled to 5 and back to 2", "license",
         [](HeadlessGame& h) {
             frames(h, 2);
             push_key(SDLK_i);
             frames(h, 3);
             push_wheel(-5);
             frames(h, 3);
             push_wheel(3);
             frames(h, 2);
         }},
        {"playing after arrows", "playing",
         [](HeadlessGame& h) {
             frames(h, 2);
             push_key(SDLK_SPACE);
             frames(h, 3);
             push_key(SDLK_DOWN);
             frames(h, 2);
             push_key(SDLK_RIGHT);
             frames(h, 2);
         }},
        {"feedback after a right answer", "feedback",
         [](HeadlessGame& h) {
             push_key(SDLK_SPACE);
             frames(h, 3);
             answer_by_click(h, true);
             frames(h, 10);
         }},
        {"feedback after a wrong answer", "feedback",
         [](HeadlessGame& h) {
             push_key(SDLK_SPACE);
             frames(h, 3);
             answer_by_click(h, false);
             frames(h, 10);
         }},
        {"next question after the pause", "playing",
         [](HeadlessGame& h) {
             push_key(SDLK_SPACE);
             frames(h, 3);
             answer_by_click(h, true);
             frames(h, 80);
         }},
        {"level complete", "level_complete",
         [](HeadlessGame& h) {
             push_key(SDLK_SPACE);
             frames(h, 2);
             for (int q = 0; q < 6; ++q) {
                 answer_by_click(h, q % 2 == 0);
                 frames(h, 75);
             }
         }},
        {"game complete", "game_complete",
         [](HeadlessGame& h) {
             frames(h, 2);
             h.game->start_level(19);
             for (int q = 0; q < 6; ++q) {
                 answer_by_click(h, true);
                 frames(h, 75);
             }
         }},
    };
    return list;
}

}  // namespace

TEST(FrameReuse, EveryStateReachedFrameByFrameShowsTheFrameFromScratch) {
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}}) {
        for (const Scenario& sc : scenarios()) {
            HeadlessGame h(size);
            sc.drive(h);
            ASSERT_EQ(h.game->fields().state, sc.final_state) << sc.name;
            EXPECT_TRUE(shows_frame_from_scratch(*h.game)) << sc.name << " at " << size.width;
        }
    }
}

TEST(FrameReuse, AFrameThatShowsNothingNewIsNeitherComposedNorPresented) {
    HeadlessGame h;
    push_key(SDLK_SPACE);
    frames(h, 1);
    const long composed = h.game->composed_frames();
    // Something drawn over the screen behind the game's back stays: the
    // frames after it touched nothing.
    scribble(h.game->screen());
    frames(h, 5);
    EXPECT_EQ(h.game->composed_frames(), composed);
    EXPECT_EQ(pixel(h.game->screen(), 10, 10), (Color{255, 0, 0}));
    // Asked to, the game shows its frame again.
    h.game->request_redraw();
    frames(h, 1);
    EXPECT_EQ(h.game->composed_frames(), composed + 1);
    EXPECT_TRUE(shows_frame_from_scratch(*h.game));
}

TEST(FrameReuse, EveryVisibleChangeComposesAFrame) {
    HeadlessGame h;
    Game& g = *h.game;
    push_key(SDLK_SPACE);
    frames(h, 2);
    struct Change {
        std::string what;
        std::function<void()> make;
        bool composes;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}, false},
        {"arrow key moves the focus", [] { push_key(SDLK_RIGHT); }, true},
        {"arrow key at the edge", [] { push_key(SDLK_RIGHT); }, false},
        {"window moved", [&] { push_window_event(SDL_WINDOWEVENT_MOVED, nullptr); }, false},
        {"window exposed", [&] { push_window_event(SDL_WINDOWEVENT_EXPOSED, nullptr); }, true},
        {"window restored", [&] { push_window_event(SDL_WINDOWEVENT_RESTORED, nullptr); }, true},
        {"window resized", [&] { push_window_event(SDL_WINDOWEVENT_SIZE_CHANGED, nullptr); }, true},
        {"answer", [&] { push_key(SDLK_SPACE); }, true},
        {"countdown running", [] {}, false},
        {"countdown over: the next question",
         [&] {
             while (g.fields().feedback_timer > 1) g.update();
         },
         true},
        {"a wrong answer's message", [&] { scripted_play::answer(g, false); }, true},
        {"the pause waited out", [&] { scripted_play::finish_pause(g); }, true},
        {"the level played to its end", [&] { scripted_play::play_level(g, 2); }, true},
        {"next level", [&] { push_key(SDLK_SPACE); }, true},
        {"straight into another level", [&] { g.start_level(5); }, true},
        {"back to the menu", [&] { push_key(SDLK_ESCAPE); }, true},
        {"the guide", [&] { push_key(SDLK_i); }, true},
        {"the guide scrolled", [&] { push_wheel(-1); }, true},
        {"the guide scrolled past its top", [&] { push_wheel(3); push_wheel(3); }, true},
        {"at its top already", [&] { push_wheel(3); }, false},
        {"screen renderer", [&] { g.set_screen_renderer(&g.ui_renderer()); }, false},
    };
    for (const Change& c : changes) {
        const long before = g.composed_frames();
        c.make();
        frames(h, 1);
        EXPECT_EQ(g.composed_frames() - before, c.composes ? 1 : 0) << c.what;
        EXPECT_TRUE(shows_frame_from_scratch(g)) << c.what;
    }
}

TEST(FrameReuse, WindowExposedOrResizedShowsTheFrameFromScratch) {
    // A real window of the dummy video driver, whose surface SDL renews when
    // the window's size changes.
    const auto logs = make_temp_dir("window-log");
    EngineOptions options;
    options.log_dir = logs.string();
    options.fallback_log_dir = (logs / "fallback").string();
    Game g(title_constants_for({1100, 740}), options);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto frame = [&g] {
        g.handle_events();
        g.update();
        g.draw();
    };
    push_key(SDLK_SPACE);
    frame();
    push_key(SDLK_DOWN);
    frame();
    ASSERT_EQ(g.fields().state, "playing");

    // Contents lost without a word from the window stay lost (nothing is
    // redrawn), and an exposure brings the frame back.
    scribble(g.screen());
    frame();
    EXPECT_EQ(pixel(g.screen(), 10, 10), (Color{255, 0, 0}));
    push_window_event(SDL_WINDOWEVENT_EXPOSED, g.window());
    frame();
    EXPECT_TRUE(shows_frame_from_scratch(g));
    EXPECT_NE(pixel(g.screen(), 10, 10), (Color{255, 0, 0}));

    // Resized larger and smaller: the renewed surface shows the frame.
    for (const auto& [w, h] : {std::pair{1300, 820}, std::pair{900, 600}, std::pair{1100, 740}}) {
        SDL_SetWindowSize(g.window(), w, h);
        frame();
        ASSERT_EQ(g.screen()->w, w);
        ASSERT_EQ(g.screen()->h, h);
        EXPECT_TRUE(shows_frame_from_scratch(g)) << w << "x" << h;
        // Beyond the game's own 1100 x 740 the surface shows the background.
        if (w > 1100) {
            EXPECT_EQ(pixel(g.screen(), w - 1, h - 1), COLORS.BACKGROUND);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(logs, ec);
}

namespace {

// Counts the draws and what the page's capture held after each.
struct CountingHooks : FrameHooks {
    const OverlayCapture* capture = nullptr;
    int after = 0;
    std::vector<std::size_t> blocks_seen;
    void after_draw(ChoiceGame&) override {
        ++after;
        blocks_seen.push_back(capture ? capture->blocks.size() : 0);
    }
};

struct QuietPage : PageObjects {
    std::vector<std::string> states;
    bool game_ui_present() override { return true; }
    bool set_state(const std::string& json) override {
        states.push_back(json);
        return true;
    }
    std::optional<PageValue> consume_action() override { return PageValue{}; }
    void focus_canvas() override {}
};

}  // namespace

TEST(FrameReuse, PagePayloadIsBuiltAfterEveryFrameComposedOrNot) {
    HeadlessGame h;
    Game& g = *h.game;
    OverlayCapture capture;
    RecordingRenderer recorder(capture, g.texts(), g.constants(), g.ui_renderer().play_screen());
    auto hooks = std::make_unique<CountingHooks>();
    CountingHooks& counts = *hooks;
    counts.capture = &capture;
    g.set_screen_renderer(&recorder);
    g.set_frame_hooks(std::move(hooks));
    push_key(SDLK_SPACE);
    frames(h, 6);
    EXPECT_EQ(g.composed_frames(), 1);
    EXPECT_EQ(counts.after, 6);
    // The prompt and the four options stay recorded on the frames not composed.
    EXPECT_EQ(counts.blocks_seen, std::vector<std::size_t>(6, 5));
    g.set_frame_hooks(nullptr);
    g.set_screen_renderer(nullptr);

    // With the overlay on a page: the payload built on a frame that was not
    // composed is the one of the frame the screen shows.
    HeadlessGame w;
    auto page = std::make_unique<QuietPage>();
    QuietPage& seen = *page;
    WebDomOverlay& overlay = install_web_dom_overlay(*w.game, "mirdal_59", std::move(page));
    auto payload_now = [&] {
        return encode_state_payload(build_payload(w.game->texts(), w.game->fields().state, &overlay.capture(),
                                                  session_status(w.game->session_log())));
    };
    push_key(SDLK_SPACE);
    frames(w, 1);
    const std::string composed = payload_now();
    const long drawn = w.game->composed_frames();
    for (int i = 0; i < 5; ++i) {
        frames(w, 1);
        EXPECT_EQ(payload_now(), composed) << i;
    }
    EXPECT_EQ(w.game->composed_frames(), drawn);
    ASSERT_FALSE(seen.states.empty());
    EXPECT_EQ(seen.states.back(), composed);
    // An answer changes the frame and the page hears of it.
    push_key(SDLK_SPACE);
    frames(w, 1);
    EXPECT_NE(seen.states.back(), composed);
    EXPECT_NE(seen.states.back().find("toastText"), std::string::npos);
}
