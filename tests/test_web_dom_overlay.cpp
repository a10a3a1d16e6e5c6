// The browser overlay, run natively against a fake page: the JSON text of the
// payload byte for byte, the frames of every screen, the bridge's cache and
// its missing or failing page, the reading of consumeAction's results
// and the page actions in every state.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>

#include "engine/platform.h"
#include "engine/web_dom_overlay.h"
#include "titles/antonym/language.h"
#include "shared/senior_helpers.h"
#include "tests/support/test_support.h"
#include "tests/support/test_titles.h"

using namespace larnivo;

using namespace testing_support;

namespace {

// The session log's wall clock in these tests: every game starts (and ends) then.
const LocalMicros kGameStart = local_micros(2026, 12, 15, 17, 42, 10, 250000);

// --- a fake page ------------------------------------------------------------------

struct FakePage : PageObjects {
    // While false, the calls below return at once and leave the records and counters as they are,
    // so a test can prove that nothing reached the page.
    bool present = true;
    bool set_state_fails = false;      // setState throws on the page
    bool consume_fails = false;        // consumeAction throws on the page
    std::deque<PageValue> actions;     // what consumeAction gives, in turn; then undefined
    std::vector<std::string> states;   // every text setState was called with
    int focus_calls = 0;
    int consume_calls = 0;

    bool game_ui_present() override { return present; }
    // The result is false both for a missing page and for a throwing one. The difference is in the
    // record: a throwing call still stores its text, so tests can count the attempts.
    bool set_state(const std::string& json) override {
        if (!present) return false;
        states.push_back(json);
        return !set_state_fails;
    }
    // Two kinds of "nothing" are kept apart: nullopt for a call that could not be made or threw,
    // and a default PageValue for a call that worked while no action was waiting.
    std::optional<PageValue> consume_action() override {
        if (!present) return std::nullopt;
        ++consume_calls;
        // The call has been counted by now, but the queue is left untouched, so a queued action
        // does not hide the failure.
        if (consume_fails) return std::nullopt;
        if (actions.empty()) return PageValue{};
        PageValue v = actions.front();
        actions.pop_front();
        return v;
    }
    void focus_canvas() override {
        if (present) ++focus_calls;
    }
};

PageValue js_string(const std::string& s) {
    PageValue v;
    v.kind = PageValue::Kind::String;
    v.text = s;
    return v;
}

// A headless game with the overlay installed on a fake page.
struct OverlaidGame : HeadlessGame {
    // A borrowed pointer: ownership of the fake goes to install_web_dom_overlay, and tests use
    // this one to script the page and read what it received.
    FakePage* page = nullptr;
    WebDomOverlay* overlay = nullptr;

    explicit OverlaidGame(std::unique_ptr<LevelSource> levels = nullptr)
        : HeadlessGame({1440, 900}, std::move(levels), nullptr, [] { return kGameStart; }) {
        auto fake = std::make_unique<FakePage>();
        // The address has to be taken before the move below, which leaves `fake` empty.
        page = fake.get();
        // Title 0 is "antonym", the title that kTitle and the expected JSON texts name.
        game->set_titles(title_program().titles, 0);
        overlay = &install_web_dom_overlay(*game, "mirdal_59", std::move(fake));
    }
    // One frame as the browser loop runs it: events, update, draw.
    void full_frame() { frame(true); }
    // Queues one page action and runs one frame, which consumes it. Tests that compare the
    // resulting payload run a full_frame() afterwards, because that is the variant that draws.
    void act(const std::string& action) {
        page->actions.push_back(js_string(action));
        frame();
    }
    // Gives an empty string when nothing was handed over, so a comparison fails plainly instead of
    // reading from an empty vector.
    std::string last_state() const { return page->states.empty() ? std::string() : page->states.back(); }
};

// Answers the current question by a click on its right or a wrong option.
void answer(HeadlessGame& h, bool right) {
    // The question is read afresh for each answer because the correct index belongs to the current
    // trial. A failed ASSERT leaves only this helper, not the calling test.
    const Trial* trial = h.game->levels().get_current_trial();
    ASSERT_NE(trial, nullptr);
    // The modulo keeps the wrong choice among the four options: a correct index of 3 gives 0, a
    // correct index of 1 gives 2.
    const int index = right ? trial->correct_index : (trial->correct_index + 1) % 4;
    const Rect r = h.game->fields().layout.options[index];
    push_click(r.centerx(), r.centery());
    h.frame();
    // The click leaves the game showing its message; the pause has to be over before the next call
    // can answer another question.
    h.finish_pause();
}

// One level, every question answered; `wrong_first` answers the first one wrongly.
void play_level(HeadlessGame& h, int wrong_answers) {
    // The wrong answers come first. With wrong_answers = 1, question 0 is wrong and questions 1 to
    // 5 are right, which is the 5 / 6 of kLevelCompleteJson; with 0 all six are right.
    for (int q = 0; q < 6; ++q) answer(h, q >= wrong_answers);
}

// A level source that always asks the same question, at a fixed point of a level.
class FixedQuestion : public LevelSource {
public:
    void start_level(int level_index) override { level_ = level_index; }
    const Trial* get_current_trial() const override { return &trial_; }
    bool check_answer(int option_index) override { return option_index == trial_.correct_index; }
    // There is always a next question, so a level from this source does not end and the tests can
    // stay on the same screen.
    bool next_trial() override { return true; }
    bool is_last_level() const override { return false; }
    void next_level() override { ++level_; }
    // Only the level number varies. start_level(2) gives level 3, while question 2 of 6 and score
    // 1 are constants, so they stay put even when an answer is counted in the session.
    LevelInfo get_level_info() const override { return LevelInfo{level_ + 1, 2, 6, 1}; }
    int current_level() const override { return level_; }

private:
    int level_ = 0;
    // The correct index 1 is the second option, 낮다, which the feedback test clicks.
    Trial trial_{"'높다' 의 반대말은 무엇일까요?", "낮다", {"밝다", "낮다", "느리다", "뜨겁다"}, 1};
};

// The payload's last member: the game whose row is not written yet.
const std::string kNoSession = R"("session": {"open": false, "correct": 0, "wrong": 0, "startedAt": ""})";
std::string open_session(int correct, int wrong) {
    // startedAt is kGameStart cut to whole seconds: its 250000 microseconds do not appear.
    return R"("session": {"open": true, "correct": )" + std::to_string(correct) + R"(, "wrong": )" +
           std::to_string(wrong) + R"(, "startedAt": "2026-12-15T17:42:10"})";
}

// The payload's member after it: the current title.
const std::string kTitle = R"(, "title": "antonym")";

// The JSON texts of the screens, written out from the page's member tables.
const std::string kMenuJson =
    R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, "blockPointer": true, )"
    R"("leftLines": [], "rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", )"
    R"("modalKicker": "", "modalTitle": "", "modalBody": "", "modalLines": [], "primaryAction": "", )"
    R"("primaryLabel": "", "secondaryAction": "", "secondaryLabel": "", "focusIndex": -1, )" + kNoSession + kTitle + "}";

// Third level, question 2 of 6, score 1, the question on 높다.
std::string worked_playing_json(const std::string& session) {
    return R"({"menuVisible": false, "hudVisible": true, "modalVisible": false, "blockPointer": false, )"
    R"("leftLines": ["\ub2e8\uacc4 3", "\ubb38\ud56d 2 / 6"], "rightLines": ["\uc810\uc218 1"], )"
    R"("centerLine": "\uc54c\ub9de\uc740 \uac83\uc744 \uace8\ub77c \uc8fc\uc138\uc694.", )"
    R"("contentBlocks": [)"
    R"({"x": 188, "y": 150, "w": 1064, "h": 340, )"
    R"("text": "'\ub192\ub2e4' \uc758 \ubc18\ub300\ub9d0\uc740 \ubb34\uc5c7\uc77c\uae4c\uc694?", )"
    R"("fontSize": 49, "fontWeight": 800, "color": "#30323e", "paddingX": 16, "paddingY": 10, "lineHeight": 1.25}, )"
    R"({"x": 160, "y": 536, "w": 548, "h": 126, "text": "\ubc1d\ub2e4", "fontSize": 49, "fontWeight": 800, )"
    R"("color": "#30323e", "paddingX": 14, "paddingY": 8, "lineHeight": 1.15}, )"
    R"({"x": 732, "y": 536, "w": 548, "h": 126, "text": "\ub0ae\ub2e4", "fontSize": 49, "fontWeight": 800, )"
    R"("color": "#30323e", "paddingX": 14, "paddingY": 8, "lineHeight": 1.15}, )"
    R"({"x": 160, "y": 686, "w": 548, "h": 126, "text": "\ub290\ub9ac\ub2e4", "fontSize": 49, "fontWeight": 800, )"
    R"("color": "#30323e", "paddingX": 14, "paddingY": 8, "lineHeight": 1.15}, )"
    R"({"x": 732, "y": 686, "w": 548, "h": 126, "text": "\ub728\uac81\ub2e4", "fontSize": 49, "fontWeight": 800, )"
    R"("color": "#30323e", "paddingX": 14, "paddingY": 8, "lineHeight": 1.15}], )"
    R"("toastText": "", "modalKicker": "", "modalTitle": "", "modalBody": "", "modalLines": [], )"
    R"("primaryAction": "", "primaryLabel": "", "secondaryAction": "", "secondaryLabel": "", "focusIndex": 0, )" +
           session + kTitle + "}";
}
// This is built during static initialisation from kTitle, which must therefore stay defined above
// it; within one source file the order of definition is the order of initialisation.
const std::string kWorkedPlayingJson = worked_playing_json(open_session(0, 0));

// The session is still open on this screen, with 5 right and 1 wrong: finishing a level does not
// write the row, since the same game can go on to the next one.
const std::string kLevelCompleteJson =
    R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, "blockPointer": true, )"
    R"("leftLines": [], "rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", )"
    R"("modalKicker": "ROUND CLEAR", "modalTitle": "\ub2e8\uacc4\ub97c \ub9c8\ucce4\uc2b5\ub2c8\ub2e4", )"
    R"("modalBody": "\ub2e4\uc74c \ub2e8\uacc4 \ubc84\ud2bc\uc774\ub098 \uc2a4\ud398\uc774\uc2a4\ubc14\ub85c )"
    R"(\uacc4\uc18d \uc9c4\ud589\ud560 \uc218 \uc788\uc2b5\ub2c8\ub2e4.", )"
    R"("modalLines": ["\uc774\ubc88 \ub2e8\uacc4 \uc810\uc218 5 / 6"], )"
    R"("primaryAction": "next", "primaryLabel": "\ub2e4\uc74c \ub2e8\uacc4", )"
    R"("secondaryAction": "menu", "secondaryLabel": "\uba54\uc778\uc73c\ub85c", "focusIndex": -1, )" +
    open_session(5, 1) + kTitle + "}";

// The score line belongs to 20 levels of 6 questions with one wrong answer in each: 20 x 5 = 100
// of 120. The session is already closed here because completing the game writes its row.
const std::string kGameCompleteJson =
    R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, "blockPointer": true, )"
    R"("leftLines": [], "rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", )"
    R"("modalKicker": "COMPLETE", "modalTitle": "\ubaa8\ub4e0 \ub2e8\uacc4\ub97c \ub9c8\ucce4\uc2b5\ub2c8\ub2e4", )"
    R"("modalBody": "\uba54\uc778\uc73c\ub85c \ub3cc\uc544\uac00\uba74 \ub2e4\uc2dc \ucc98\uc74c\ubd80\ud130 )"
    R"(\uc2dc\uc791\ud560 \uc218 \uc788\uc2b5\ub2c8\ub2e4.", )"
    R"("modalLines": ["\uc804\uccb4 \uc810\uc218 100 / 120"], )"
    R"("primaryAction": "menu", "primaryLabel": "\uba54\uc778\uc73c\ub85c", )"
    R"("secondaryAction": "", "secondaryLabel": "", "focusIndex": -1, )" + kNoSession + kTitle + "}";

// This is the screen of the state called "license". Its dialog has a single button and no lines,
// and no session is open because it is reached from the menu.
const std::string kGuideJson =
    R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, "blockPointer": true, )"
    R"("leftLines": [], "rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", )"
    R"("modalKicker": "GUIDE", "modalTitle": "\uac8c\uc784 \uc548\ub0b4", )"
    R"("modalBody": "\uba54\uc778\uc73c\ub85c \ub3cc\uc544\uac00\uae30 \ubc84\ud2bc\uc774\ub098 Esc )"
    R"(\ud0a4\ub85c \ube60\uc838\ub098\uc62c \uc218 \uc788\uc2b5\ub2c8\ub2e4.", )"
    R"("modalLines": [], "primaryAction": "menu", "primaryLabel": "\uba54\uc778\uc73c\ub85c", )"
    R"("secondaryAction": "", "secondaryLabel": "", "focusIndex": -1, )" + kNoSession + kTitle + "}";

// Pixels of the screen that differ from a colour.
int pixels_other_than(SDL_Surface* s, Color c) {
    // The pixels are read as 32-bit values, so the surface must have that depth. The top byte is
    // masked out below, which keeps an alpha or unused byte from counting as a difference.
    const Uint32 want = SDL_MapRGB(s->format, c.r, c.g, c.b);
    int count = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and can be larger than the width times four, so the row address is
        // computed on a byte pointer before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & 0x00FFFFFF) != (want & 0x00FFFFFF)) ++count;
    }
    SDL_UnlockSurface(s);
    return count;
}

// --- JSON text ----------------------------------------------------------------------

TEST(WebJsonText, PaletteColoursBecomeLowercaseHex) {
    EXPECT_EQ(css_color(COLORS.BLACK), "#30323e");
    // Each channel takes two digits, with a leading zero where needed: 0 becomes 00 and 10 becomes
    // 0a.
    EXPECT_EQ(css_color(Color{0, 10, 255}), "#000aff");
}

// --- payloads of whole frames --------------------------------------------------------

TEST(WebPayload, WorkedPlayingFrameByteForByte) {
    OverlaidGame h(std::make_unique<FixedQuestion>());
    h.game->start_level(2);
    // A single draw without a frame before it is enough to hand over the payload, so the text
    // shows the level exactly as started, with no answers counted.
    h.game->draw();
    ASSERT_EQ(h.page->states.size(), 1u);
    EXPECT_EQ(h.page->states[0], kWorkedPlayingJson);
}

TEST(WebPayload, FeedbackFramesCarryTheMessageUntilTheNextQuestion) {
    OverlaidGame h(std::make_unique<FixedQuestion>());
    h.game->start_level(2);
    h.full_frame();
    push_click(h.game->fields().layout.options[1].centerx(), h.game->fields().layout.options[1].centery());  // 낮다, right
    int feedback_frames = 0;
    // The bound only keeps the test finite if the message never ends; the loop normally leaves
    // through the break. The first pass is the frame that handles the click.
    for (int i = 0; i < 200; ++i) {
        h.full_frame();
        if (h.game->fields().state != "feedback") break;
        ++feedback_frames;
        EXPECT_NE(h.last_state().find(R"("toastText": "\ub9de\uc558\uc2b5\ub2c8\ub2e4.")"), std::string::npos);
    }
    // The frame that leaves the feedback state is not counted, so a duration of N puts the message
    // into N - 1 payloads, the click's own frame included.
    EXPECT_EQ(feedback_frames, h.game->constants().feedback_duration - 1);
    EXPECT_EQ(h.game->fields().state, "playing");
    // The first frame of the next question shows it without a message; its
    // text is the worked frame's again, one right answer on.
    EXPECT_EQ(h.last_state(), worked_playing_json(open_session(1, 0)));
}

TEST(WebPayload, FirstMenuFrameIsHandedOverOnceAndTheCanvasIsBare) {
    OverlaidGame h;
    // Five equal frames give one handed-over text, because the bridge drops a payload equal to the
    // last one it sent.
    for (int i = 0; i < 5; ++i) h.full_frame();
    ASSERT_EQ(h.page->states.size(), 1u);
    EXPECT_EQ(h.page->states[0], kMenuJson);
    EXPECT_EQ(pixels_other_than(h.game->screen(), COLORS.BACKGROUND), 0);
}

TEST(WebPayload, LevelCompleteAfterFiveOfSix) {
    OverlaidGame h;
    h.act("start");
    // One wrong answer, then five right ones, to match the 5 / 6 and the session counts in the
    // expected text.
    play_level(h, 1);
    ASSERT_EQ(h.game->fields().state, "level_complete");
    h.full_frame();
    EXPECT_EQ(h.last_state(), kLevelCompleteJson);
    EXPECT_EQ(pixels_other_than(h.game->screen(), COLORS.BACKGROUND), 0) << "no white layer, no texts";
}

TEST(WebPayload, GuideFrameAndAWheelThatChangesNothingVisible) {
    OverlaidGame h;
    h.full_frame();
    push_key(SDLK_i);
    h.full_frame();
    ASSERT_EQ(h.game->fields().state, "license");
    EXPECT_EQ(h.last_state(), kGuideJson);
    EXPECT_EQ(pixels_other_than(h.game->screen(), COLORS.BACKGROUND), 0);
    // The count is remembered before the wheel moves, so the check below can show that the
    // scrolled frame added no further text.
    const std::size_t handed_over = h.page->states.size();

    push_wheel(-4);
    h.full_frame();
    // A wheel movement of -4 raises the offset to 4. The offset is not a member of the payload, so
    // the text stays equal and is not sent again.
    EXPECT_EQ(h.game->fields().license_scroll_offset, 4);
    EXPECT_EQ(h.page->states.size(), handed_over);

    h.act("menu");
    EXPECT_EQ(h.game->fields().state, "menu");
    // Leaving the guide through the page's "menu" action clears the offset. Leaving it by Escape
    // does not, which StartFromTheMenuBeginsAFreshGame makes use of.
    EXPECT_EQ(h.game->fields().license_scroll_offset, 0);
}

TEST(WebPayload, SessionMemberShowsTheGameUntilItsRowIsWritten) {
    struct Case {
        std::string name;
        std::function<void(OverlaidGame&)> steps;
        std::string session;       // the payload's last member after the steps
        std::string row_status;    // of the one row written by then; empty: none
    };
    // Does what answer() does for a wrong choice but leaves out finish_pause(), so the payload is
    // taken while the message is still showing. It shows that the counter rises with the click,
    // not with the end of the message.
    const auto wrong_in_message = [](OverlaidGame& h) {
        const Trial* trial = h.game->levels().get_current_trial();
        const Rect r = h.game->fields().layout.options[(trial->correct_index + 1) % 4];
        push_click(r.centerx(), r.centery());
        h.frame();
    };
    // The row and the session member go together: a row is written when a game is completed or
    // left by Escape, and from then on the session reads as closed with zero counts. In the last
    // case the new game's counters start at zero while the stopped game keeps its one row.
    const std::vector<Case> cases = {
        {"menu", [](OverlaidGame&) {}, kNoSession, ""},
        {"new game", [](OverlaidGame& h) { h.act("start"); }, open_session(0, 0), ""},
        {"after a right answer", [](OverlaidGame& h) { h.act("start"); answer(h, true); }, open_session(1, 0), ""},
        {"during a wrong answer's message",
         [&](OverlaidGame& h) { h.act("start"); wrong_in_message(h); }, open_session(0, 1), ""},
        {"after wrong, right, wrong",
         [](OverlaidGame& h) {
             h.act("start");
             answer(h, false);
             answer(h, true);
             answer(h, false);
         },
         open_session(1, 2), ""},
        {"level complete", [](OverlaidGame& h) { h.act("start"); play_level(h, 2); }, open_session(4, 2), ""},
        {"next level", [](OverlaidGame& h) { h.act("start"); play_level(h, 2); h.act("next"); },
         open_session(4, 2), ""},
        {"game complete, its row written",
         [](OverlaidGame& h) { h.act("start"); h.game->start_level(19); play_level(h, 1); }, kNoSession,
         "completed"},
        {"Escape during a game",
         [](OverlaidGame& h) {
             h.act("start");
             answer(h, false);
             push_key(SDLK_ESCAPE);
             h.frame();
         },
         kNoSession, "stopped"},
        {"a new game after Escape",
         [](OverlaidGame& h) {
             h.act("start");
             answer(h, true);
             push_key(SDLK_ESCAPE);
             h.frame();
             h.act("start");
         },
         open_session(0, 0), "stopped"},
    };
    for (const auto& c : cases) {
        OverlaidGame h;
        c.steps(h);
        // The steps mostly end in frames that do not draw, so one drawn frame is needed to bring
        // the payload up to date.
        h.full_frame();
        const std::string json = h.last_state();
        const std::string end = c.session + kTitle + "}";
        // This must be fatal: the subtraction in the next line is unsigned and would wrap around
        // for a text shorter than the expected end.
        ASSERT_GE(json.size(), end.size()) << c.name;
        EXPECT_EQ(json.substr(json.size() - end.size()), end) << c.name;
        EXPECT_NE(json.find(R"("focusIndex": )"), std::string::npos) << c.name;
        EXPECT_LT(json.find(R"("focusIndex": )"), json.find(R"("session": )")) << c.name << ": the member before";
        EXPECT_LT(json.find(R"("session": )"), json.find(R"("title": )")) << c.name << ": the last member";
        const auto rows = h.rows();
        // The case of a new game after Escape has an open session and still one row, so the count
        // covers finished games only.
        ASSERT_EQ(rows.size(), c.row_status.empty() ? 0u : 1u) << c.name;
        if (!rows.empty()) {
            const auto fields = split_commas(rows[0]);
            EXPECT_EQ(fields[1], c.row_status) << c.name;
            // The page's "stopped" row starts when the game's own would have.
            EXPECT_EQ(fields[2], "2026-12-15T17:42:10") << c.name;
        }
    }
}

TEST(WebPayload, SessionStatusFromTheLogger) {
    const auto dir = make_temp_dir("session-status");
    // The 999999 microseconds check that the start time is cut and not rounded: the second stays
    // 05 in the expected text.
    LocalMicros now = local_micros(1999, 1, 2, 3, 4, 5, 999999);
    // The clock reads `now` by reference, so the test can move time forward simply by changing the
    // variable.
    SessionLogger log("antonym", dir.string(), (dir / "fallback").string(), [&] { return now; });
    EXPECT_EQ(encode_session_status(session_status(log)),
              R"({"open": false, "correct": 0, "wrong": 0, "startedAt": ""})");
    log.start();
    // The start time is fixed by start(); 90 seconds later the status still shows 03:04:05.
    now += 90 * kMicrosPerSecond;
    log.increment(SessionCounter::CorrectActions, 3);
    log.increment(SessionCounter::WrongActions);
    // Hints are counted by the logger but have no member in the payload, so the 7 must not turn up
    // in the expected text.
    log.increment(SessionCounter::HintsUsed, 7);
    EXPECT_EQ(encode_session_status(session_status(log)),
              R"({"open": true, "correct": 3, "wrong": 1, "startedAt": "1999-01-02T03:04:05"})");
    log.finish("stopped");
    // After finish() the status is the same as before start(): the counts 3 and 1 are no longer
    // shown.
    EXPECT_EQ(encode_session_status(session_status(log)),
              R"({"open": false, "correct": 0, "wrong": 0, "startedAt": ""})");
    // With an error code the removal reports a failure instead of throwing, so a leftover
    // directory cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(WebPayload, BlocksAndMessageOfAnInactiveStateAreNotSent) {
    // The capture is filled for every part at once, so whatever is missing from a payload was held
    // back because of the state and not because nothing was recorded.
    OverlayCapture capture;
    capture.hud = HudRecord{{"left"}, "centre", {"right"}};
    capture.toast = "message";
    capture.blocks = {ContentBlock{Rect{1, 2, 3, 4}, "x", 20, 800, "#000000", 1, 1, 1.5}};
    const LanguageManager texts;
    const std::vector<std::string> inactive = {"menu", "level_complete", "game_complete", "license"};
    for (const auto& state : inactive) {
        const StatePayload p = build_payload(texts, state, &capture);
        EXPECT_TRUE(p.contentBlocks.empty()) << state;
        EXPECT_EQ(p.toastText, "") << state;
        EXPECT_FALSE(p.hudVisible) << state;
        EXPECT_EQ(p.leftLines, std::vector<std::string>{"left"}) << state << ": the HUD record is passed as recorded";
    }
    // The same capture passes through in the two states of a running question, the proof that the
    // state alone decides.
    for (const std::string state : {"playing", "feedback"}) {
        const StatePayload p = build_payload(texts, state, &capture);
        EXPECT_EQ(p.contentBlocks.size(), 1u) << state;
        EXPECT_EQ(p.toastText, "message") << state;
        EXPECT_TRUE(p.hudVisible) << state;
        EXPECT_FALSE(p.blockPointer) << state;
    }
}

TEST(WebPayload, BuilderSuppliesTheStatesDialogWhenNoneWasRecorded) {
    struct Case {
        std::string state, kicker, primary, secondary;
    };
    const std::vector<Case> cases = {
        {"level_complete", "ROUND CLEAR", "next", "menu"},
        {"game_complete", "COMPLETE", "menu", ""},
        {"license", "GUIDE", "menu", ""},
    };
    const LanguageManager texts;
    for (const auto& c : cases) {
        // A null capture means that nothing was recorded. The builder then takes the dialog's
        // texts and actions from the state, but it has no score to show, so the lines stay empty.
        const StatePayload p = build_payload(texts, c.state, nullptr);
        EXPECT_TRUE(p.modalVisible) << c.state;
        EXPECT_TRUE(p.blockPointer) << c.state;
        EXPECT_EQ(p.dialog.modalKicker, c.kicker);
        EXPECT_TRUE(p.dialog.modalLines.empty()) << c.state;
        EXPECT_EQ(p.dialog.primaryAction, c.primary);
        EXPECT_EQ(p.dialog.secondaryAction, c.secondary);
    }
    // The menu has no dialog to supply. A default SessionStatus is encoded as the closed session,
    // which makes the whole text equal to kMenuJson.
    const StatePayload menu = build_payload(texts, "menu", nullptr, SessionStatus{}, "antonym");
    EXPECT_FALSE(menu.modalVisible);
    EXPECT_EQ(encode_state_payload(menu), kMenuJson);
}

TEST(WebPayload, EmptyTextBlockIsNeverRecorded) {
    HeadlessGame h;
    OverlayCapture capture;
    RecordingRenderer r(capture, h.game->texts(), h.game->constants(), h.game->ui_renderer().play_screen());
    r.begin_frame(h.game->screen());
    PlayView play;
    // The layout is made for two options, so both labels below have a rectangle and only their
    // text decides what is recorded.
    play.layout = layout_play(2, h.game->constants(), h.game->settings());
    play.options = {"", " "};
    r.draw_play(play);  // an empty prompt, an empty and a blank label
    // Three texts go in and one comes out: the empty prompt and the empty label are dropped, while
    // a label of one space counts as text and is kept.
    ASSERT_EQ(capture.blocks.size(), 1u);
    EXPECT_EQ(capture.blocks[0].text, " ");
}

// --- bridge ---------------------------------------------------------------------------

StatePayload payload_with_title(const std::string& title) {
    // Payloads made here differ in one member only, which is enough to make their JSON texts
    // differ.
    StatePayload p;
    p.dialog.modalTitle = title;
    return p;
}

TEST(WebBridge, EqualPayloadsAreHandedOverOnce) {
    auto fake = std::make_unique<FakePage>();
    // The reference is taken before the move and stays usable as long as the bridge owns the page.
    FakePage& page = *fake;
    BrowserOverlayBridge bridge(std::move(fake));
    bridge.sync(payload_with_title("a"));
    bridge.sync(payload_with_title("a"));
    bridge.sync(payload_with_title("b"));
    // The cache holds just the last text, not all earlier ones. The calls a, a, b, a therefore
    // send three texts: the second a is dropped, the last one goes out again because b came
    // between.
    bridge.sync(payload_with_title("a"));
    ASSERT_EQ(page.states.size(), 3u);
    EXPECT_EQ(page.states[0], encode_state_payload(payload_with_title("a")));
    EXPECT_EQ(bridge.last_sent(), page.states[2]);
}

TEST(WebBridge, FailingSetStateIsNotRepeatedForTheSameText) {
    auto fake = std::make_unique<FakePage>();
    FakePage& page = *fake;
    page.set_state_fails = true;
    BrowserOverlayBridge bridge(std::move(fake));
    bridge.sync(payload_with_title("a"));
    bridge.sync(payload_with_title("a"));
    // The text is remembered although the page threw, so a page that keeps failing is not called
    // again each frame with the same state. A different text is tried again.
    EXPECT_EQ(page.states.size(), 1u);
    EXPECT_EQ(bridge.last_sent(), encode_state_payload(payload_with_title("a")));
    bridge.sync(payload_with_title("b"));
    EXPECT_EQ(page.states.size(), 2u);
}

TEST(WebBridge, MissingPageObjectGetsNothingAndKeepsTheCache) {
    auto fake = std::make_unique<FakePage>();
    FakePage& page = *fake;
    BrowserOverlayBridge bridge(std::move(fake));
    page.present = false;
    bridge.sync(payload_with_title("a"));
    // Unlike a throwing page, a missing one must not fill the cache. If "a" were remembered here,
    // the equal payload sent once the page exists would be dropped and the page would stay without
    // a state.
    EXPECT_FALSE(bridge.last_sent().has_value());
    page.present = true;
    bridge.sync(payload_with_title("a"));
    page.present = false;
    bridge.sync(payload_with_title("b"));
    bridge.focus();
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    // The lost "b" leaves "a" in the cache, so the cache keeps naming the text that the page
    // really received.
    EXPECT_EQ(bridge.last_sent(), encode_state_payload(payload_with_title("a")));
    EXPECT_EQ(page.states.size(), 1u);
    EXPECT_EQ(page.focus_calls, 0);
    EXPECT_EQ(page.consume_calls, 0);
}

TEST(WebBridge, PageObjectDefinedLateGetsTheNextFrame) {
    OverlaidGame h;
    h.page->present = false;
    // These frames are drawn with no page to receive them, and none of them may mark its text as
    // sent. The first frame after the page appears then sends the menu although nothing in the
    // game has changed.
    for (int i = 0; i < 3; ++i) h.full_frame();
    EXPECT_TRUE(h.page->states.empty());
    EXPECT_FALSE(h.overlay->bridge().last_sent().has_value());
    h.page->present = true;
    h.full_frame();
    ASSERT_EQ(h.page->states.size(), 1u);
    EXPECT_EQ(h.page->states[0], kMenuJson);
}

TEST(WebBridge, ConsumeActionResultsAsActions) {
    using Kind = PageValue::Kind;
    // The text holds the value's string form, which becomes the action; the number and the boolean
    // serve to decide whether the value counts as an action at all.
    auto value = [](Kind kind, const std::string& text, double number = 0, bool boolean = false) {
        PageValue v;
        v.kind = kind;
        v.text = text;
        v.number = number;
        v.boolean = boolean;
        return v;
    };
    struct Case {
        PageValue value;
        std::optional<std::string> action;
    };
    // Undefined, null, the empty string, false and both zeros mean no action. Other values pass on
    // their text unchanged, with spaces and capitals kept, so judging the text is left to the
    // game. NaN is not equal to zero and gives the action "NaN", although JavaScript treats it as
    // false.
    const std::vector<Case> cases = {
        {value(Kind::Undefined, ""), std::nullopt},
        {value(Kind::Null, ""), std::nullopt},
        {value(Kind::String, ""), std::nullopt},
        {value(Kind::Boolean, "false", 0, false), std::nullopt},
        {value(Kind::Number, "0", 0), std::nullopt},
        {value(Kind::Number, "0", -0.0), std::nullopt},
        {value(Kind::String, "start"), "start"},
        {value(Kind::String, " start"), " start"},
        {value(Kind::String, "MENU"), "MENU"},
        {value(Kind::Boolean, "true", 1, true), "true"},
        {value(Kind::Number, "1", 1), "1"},
        {value(Kind::Number, "NaN", std::nan("")), "NaN"},
        {value(Kind::Other, "[object Object]"), "[object Object]"},
    };
    for (const auto& c : cases) {
        auto fake = std::make_unique<FakePage>();
        fake->actions.push_back(c.value);
        BrowserOverlayBridge bridge(std::move(fake));
        EXPECT_EQ(bridge.consume_action(), c.action) << c.value.text;
    }
    // A call that throws on the page is no action.
    auto fake = std::make_unique<FakePage>();
    fake->consume_fails = true;
    // A valid action is waiting, so nullopt can only come from the failing call and not from an
    // empty queue.
    fake->actions.push_back(js_string("start"));
    BrowserOverlayBridge bridge(std::move(fake));
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
}

// --- page actions ---------------------------------------------------------------------

// Brings an overlaid game into a state the way a player would.
void reach(OverlaidGame& h, const std::string& state) {
    if (state == "menu") return;
    if (state == "license") {
        push_key(SDLK_i);
        // The key is only queued by push_key; the frame is what handles it.
        h.frame();
        return;
    }
    h.act("start");
    // Level index 19 is the last of the 20, so the six answers below end the game instead of a
    // level.
    if (state == "game_complete") h.game->start_level(19);
    if (state == "playing") return;
    if (state == "feedback") {
        // Space answers the question with the focused option, and without finish_pause() the game
        // stays in its message.
        push_key(SDLK_SPACE);
        h.frame();
        return;
    }
    play_level(h, 0);
}

TEST(WebPageActions, EveryActionInEveryState) {
    // Each pair of state and action gets a game of its own, 6 x 22 = 132 in all, so no result can
    // depend on an earlier action. The near misses in the list, with other capitals, extra spaces
    // or an index beyond the four options, must change nothing.
    const std::vector<std::string> states = {"menu", "playing", "feedback", "level_complete", "game_complete",
                                             "license"};
    const std::vector<std::string> actions = {"start",   "next",      "menu",     "restart",  " start",
                                              "MENU",    "Next",      "choose:1", "choose:",  "choose:x",
                                              "choose:-1", "choose:100", "choose:4",
                                              "title:synonym", "title:proverb", "title:antonym", "title:nothing", "title:",
                                              "title:Synonym", "TITLE:synonym", "title:synonym ", "title:syn/onym"};
    for (const auto& action : actions) {
        for (const auto& from : states) {
            OverlaidGame h;
            reach(h, from);
            // Without this check a state that was not reached would pass for an action that was
            // ignored.
            ASSERT_EQ(h.game->fields().state, from) << "could not reach " << from;
            const int focus_before = h.page->focus_calls;
            const std::size_t rows_before = h.rows().size();
            const bool session_before = h.game->fields().session_active;
            const int level_before = h.game->levels().current_level();
            const int trials_before = h.game->fields().total_trials;

            h.act(action);
            const std::string where = "\"" + action + "\" in " + from;

            // Staying in the same state is the default, and the lines below list the exceptions.
            // An action missing from them is one that must be ignored in that state.
            std::string to = from;
            if (action == "start" && from == "menu") to = "playing";
            if (action == "next" && from == "level_complete") to = "playing";
            if (action == "choose:1" && from == "playing") to = "feedback";
            if (action == "menu" && (from == "level_complete" || from == "game_complete" || from == "license"))
                to = "menu";
            // A listed title chosen on the menu becomes the current one;
            // the menu stays, now the title's.
            const bool switches =
                (action == "title:synonym" || action == "title:proverb" || action == "title:antonym") && from == "menu";
            // Choosing "antonym" on the menu counts as carried out although it is the current
            // title already; it is visible only in the focus call.
            const bool carried_out = to != from || switches;
            EXPECT_EQ(h.game->fields().state, to) << where;
            // substr(6) removes the six characters of "title:", so "title:synonym" leaves
            // "synonym".
            EXPECT_EQ(h.game->title_id(), switches ? action.substr(6) : std::string("antonym")) << where;
            // The canvas gets the focus once for an action that was carried out and not at all for
            // an ignored one.
            EXPECT_EQ(h.page->focus_calls - focus_before, carried_out ? 1 : 0) << where;

            const auto rows = h.rows();
            // Of the three states that accept "menu", only level_complete still has an open
            // session. A completed game has its row already, and the guide had no game running.
            const bool stops = action == "menu" && from == "level_complete";
            ASSERT_EQ(rows.size(), rows_before + (stops ? 1 : 0)) << where;
            if (stops) {
                EXPECT_EQ(split_commas(rows.back())[1], "stopped") << where;
                EXPECT_FALSE(h.game->fields().session_active) << where;
                EXPECT_TRUE(h.game->fields().summary_lines.empty()) << where;
            }
            if (action == "next" && from == "level_complete") {
                // The level index rises by one and its questions start again at 1, while the
                // session stays the same one.
                EXPECT_EQ(h.game->levels().current_level(), level_before + 1) << where;
                EXPECT_EQ(h.game->levels().get_level_info().question, 1) << where;
                EXPECT_TRUE(h.game->fields().session_active) << where << ": the same session goes on";
            }
            // The state alone would not show a side effect, so the session and the number of
            // answered questions are compared as well.
            if (!carried_out) {
                EXPECT_EQ(h.game->fields().session_active, session_before) << where;
                EXPECT_EQ(h.game->fields().total_trials, trials_before) << where;
            }
        }
    }
}

TEST(WebPageActions, StartFromTheMenuBeginsAFreshGame) {
    OverlaidGame h;
    // Leave every field a new game clears behind in the menu, the way a
    // player can: the guide scrolled, a game complete with its score line,
    // then a game left by Escape during an answer's message with the focus
    // on option 2.
    push_key(SDLK_i);
    h.frame();
    push_wheel(-3);
    // Escape leaves the offset at 3, and the Space that follows starts a game from the keyboard
    // without clearing it.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_SPACE);
    h.frame();
    h.game->start_level(19);
    play_level(h, 0);
    ASSERT_EQ(h.game->fields().state, "game_complete");
    push_key(SDLK_SPACE);  // back to the menu
    push_key(SDLK_SPACE);  // a new game
    // Down moves from option index 0 to 2: the options stand in two columns, so one row down is
    // two indices further.
    push_key(SDLK_DOWN);
    push_key(SDLK_SPACE);  // answers option 2
    push_key(SDLK_ESCAPE);
    // One frame handles all the queued keys in order: menu, new game, move, answer, Escape.
    h.frame();
    const FlowState& f = h.game->fields();
    ASSERT_EQ(f.state, "menu");
    // These checks make sure that there is something to clear. Without them the expectations after
    // "start" could pass on fields that had been empty all along. The count is 1 because the
    // second game counts its own single answer.
    ASSERT_EQ(f.total_trials, 1);
    ASSERT_EQ(f.license_scroll_offset, 3);
    ASSERT_FALSE(f.summary_lines.empty());
    ASSERT_FALSE(f.feedback_text.empty());
    ASSERT_GT(f.feedback_timer, 0);
    ASSERT_EQ(f.keyboard_focus_index, 2);
    h.act("start");
    EXPECT_EQ(h.game->fields().state, "playing");
    EXPECT_EQ(h.game->levels().current_level(), 0);
    EXPECT_EQ(h.game->levels().get_level_info().question, 1);
    EXPECT_EQ(h.game->fields().total_score, 0);
    EXPECT_EQ(h.game->fields().total_trials, 0);
    EXPECT_EQ(h.game->fields().license_scroll_offset, 0);
    EXPECT_TRUE(h.game->fields().summary_lines.empty());
    EXPECT_EQ(h.game->fields().feedback_text, "");
    EXPECT_EQ(h.game->fields().feedback_timer, 0);
    EXPECT_EQ(h.game->fields().keyboard_focus_index, 0);
    EXPECT_TRUE(h.game->fields().session_active);
    // Only the page action gave the canvas the focus; the games started by key before it did not.
    EXPECT_EQ(h.page->focus_calls, 1);
}

TEST(WebPageActions, SpaceAndStartInOneFrameStartOnce) {
    OverlaidGame h;
    push_key(SDLK_SPACE);
    h.page->actions.push_back(js_string("start"));
    h.frame();
    EXPECT_EQ(h.game->fields().state, "playing");
    // Keys are handled before the page's action, so Space has already started the game when
    // "start" is read.
    EXPECT_EQ(h.page->focus_calls, 0) << "the start found PLAYING and was ignored";
    // An ignored action is still taken from the queue and does not come back in a later frame.
    EXPECT_TRUE(h.page->actions.empty());
}

TEST(WebPageActions, OneActionPerFrame) {
    OverlaidGame h;
    h.page->actions.push_back(js_string("start"));
    h.page->actions.push_back(js_string("menu"));
    h.frame();
    EXPECT_EQ(h.page->consume_calls, 1);
    // The "menu" action is still waiting on the page after the frame: one frame takes one action,
    // and the rest are left for later frames.
    EXPECT_EQ(h.page->actions.size(), 1u);
}

TEST(WebPageActions, SecondGameFromThePageCountsItselfAlone) {
    OverlaidGame h;
    h.act("start");
    h.game->start_level(19);  // the first game, cut short to its last level
    // Six right answers give the first game a score that would show up in the second game's total
    // if anything were carried over.
    play_level(h, 0);
    ASSERT_EQ(h.game->fields().state, "game_complete");
    ASSERT_EQ(h.rows().size(), 1u);
    h.act("menu");
    ASSERT_EQ(h.game->fields().state, "menu");
    EXPECT_EQ(h.rows().size(), 1u) << "the finished game has its row already";

    h.act("start");
    // One wrong answer in each of the 20 levels gives 20 x 5 = 100, the score both in the dialog
    // and in the last field of the row.
    for (int level = 0; level < 20; ++level) {
        play_level(h, 1);
        // After the last level the game is complete and there is no "next" to press.
        if (level < 19) {
            ASSERT_EQ(h.game->fields().state, "level_complete") << level;
            h.act("next");
        }
    }
    ASSERT_EQ(h.game->fields().state, "game_complete");
    h.full_frame();
    EXPECT_EQ(h.last_state(), kGameCompleteJson);
    const auto rows = h.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(split_commas(rows[1])[1], "completed");
    EXPECT_EQ(split_commas(rows[1]).back(), "100");
}

// --- installation ----------------------------------------------------------------------

TEST(WebOverlayInstallation, DesktopBuildLeavesTheControllerAlone) {
    HeadlessGame h;
    // In a native build the call leaves the game without frame hooks and with its own renderer as
    // the screen renderer, so shared start-up code can make it on either platform.
    attach_page(*h.game, "mirdal_59");
    EXPECT_EQ(h.game->frame_hooks(), nullptr);
    EXPECT_EQ(&h.game->screen_renderer(), &h.game->ui_renderer());
}

TEST(WebOverlayInstallation, RecordingRendererDrawsNothingAndRecordsTheRest) {
    OverlaidGame h;
    EXPECT_EQ(&h.game->screen_renderer(), &h.overlay->renderer());
    // A reference to the live record, not a copy: each check below sees what the latest drawing
    // calls left in it.
    const OverlayCapture& cap = h.overlay->capture();
    ScreenRenderer& r = h.overlay->renderer();
    // The screen must have one known colour first, so that a single pixel drawn by the recorder
    // would be counted.
    fill_screen(h.game->screen(), COLORS.BACKGROUND);
    r.draw_menu();
    r.draw_top_bar({"a", "b"}, "c", {});
    r.draw_feedback("toast", COLORS.ERROR);
    // The menu, the top bar and the message were all asked for, yet the canvas is unchanged; their
    // contents are found in the record instead.
    EXPECT_EQ(pixels_other_than(h.game->screen(), COLORS.BACKGROUND), 0);
    ASSERT_TRUE(cap.hud.has_value());
    EXPECT_EQ(cap.hud->left_lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(cap.hud->center_line, "c");
    EXPECT_TRUE(cap.hud->right_lines.empty());
    EXPECT_EQ(cap.toast, "toast");
    r.draw_game_complete({"line"});
    ASSERT_TRUE(cap.modal.has_value());
    EXPECT_EQ(cap.modal->modalKicker, "COMPLETE");
    EXPECT_EQ(cap.modal->modalLines, std::vector<std::string>{"line"});
    // Every composed frame starts from a fresh record.
    h.game->request_redraw();
    // The redraw request makes draw() compose a frame of the menu, which records no HUD, message
    // or dialog, so whatever the direct calls above left behind would still be visible here.
    h.game->draw();
    EXPECT_FALSE(cap.hud.has_value());
    EXPECT_EQ(cap.toast, "");
    EXPECT_FALSE(cap.modal.has_value());
}

}  // namespace
