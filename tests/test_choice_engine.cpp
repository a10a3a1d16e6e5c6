// The controller: layout, the state table, answers and their pause, pointer
// and touch handling, and whole games through real SDL events.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <numeric>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Expected rectangles for one screen size. The options stand row by row, so 0 and 1 are the top
// pair and 2 and 3 the lower one.
struct LayoutCase {
    ScreenSize size;
    Rect board, prompt;
    std::vector<Rect> options;
};

// The expected numbers follow from the board. At 1440 wide the board is 1120 wide, so a button is
// (1120 - 24) / 2 = 548 and the second column starts at 160 + 548 + 24 = 732. The prompt is the
// board drawn in by 28 at each side and 20 at top and bottom. In both cases the buttons begin 26
// below the board.
TEST(ChoiceGameLayout, FourOptionsAtBothScreenSizes) {
    const std::vector<LayoutCase> cases = {
        {{1440, 900},
         {160, 130, 1120, 380},
         {188, 150, 1064, 340},
         {{160, 536, 548, 126}, {732, 536, 548, 126}, {160, 686, 548, 126}, {732, 686, 548, 126}}},
        {{1100, 740},
         {40, 130, 1020, 268},
         {68, 150, 964, 228},
         {{40, 424, 498, 126}, {562, 424, 498, 126}, {40, 574, 498, 126}, {562, 574, 498, 126}}},
    };
    for (const auto& c : cases) {
        const PlayLayout l = layout_play(4, title_constants_for(c.size), Game::title_settings());
        EXPECT_EQ(l.board, c.board) << c.size.width;
        EXPECT_EQ(l.prompt, c.prompt) << c.size.width;
        EXPECT_EQ(l.options, c.options) << c.size.width;
        // The game lays its questions out the same way.
        HeadlessGame h(c.size);
        // Starting the level is enough to fill in the layout field; no frame has to run before it
        // is compared.
        h.game->start_level(0);
        EXPECT_EQ(h.game->fields().layout, l) << c.size.width;
    }
}

TEST(ChoiceGameLayout, OtherOptionCountsKeepTheBoardRules) {
    const TitleConstants small = title_constants_for({1100, 740});
    PlayLayout l = layout_play(6, small, Game::title_settings());  // three rows of 108: the board takes the rest, 172
    ASSERT_EQ(l.options.size(), 6u);
    // Three rows of 108 with two gaps of 24 take 372. Ending at 740 - 40 = 700 they start at 328,
    // and 26 above that the board ends at 302, which leaves 302 - 130 = 172 for it.
    EXPECT_EQ(l.board.height, 172);
    EXPECT_EQ(l.options[5].bottom(), 740 - 40);
    // Option 4 opens the third row and option 2 the second, so this checks the gap between rows,
    // not between columns.
    EXPECT_EQ(l.options[4].y, l.options[2].bottom() + 24);
    EXPECT_GE(l.options[0].height, 60);
    l = layout_play(1, small, Game::title_settings());  // one row, one button in the first column
    ASSERT_EQ(l.options.size(), 1u);
    // A lone button keeps the width of a column, (1020 - 24) / 2 = 498, and does not stretch over
    // the whole row.
    EXPECT_EQ(l.options[0].width, (1020 - 24) / 2);
}

// --- the state table ----------------------------------------------------------

enum class Ev { Quit, KeyI, Escape, Arrow, Space, Return, KpEnter, Click, Finger, RightClick, Wheel };

const char* name(Ev e) {
    // The enumerator's value is the index, so the strings must stay in the order of Ev, and a new
    // enumerator needs its string at the same place.
    static const char* names[] = {"quit",  "i",     "escape", "arrow",      "space", "return",
                                  "kp_enter", "click", "finger", "right_click", "wheel"};
    return names[static_cast<int>(e)];
}

// Only queues the SDL events; nothing happens in the game until it next handles its events. The
// test can therefore read the old state first and then watch one batch take effect.
void push(Ev e) {
    switch (e) {
        case Ev::Quit: push_quit(); break;
        case Ev::KeyI: push_key(SDLK_i); break;
        case Ev::Escape: push_key(SDLK_ESCAPE); break;
        case Ev::Arrow: push_key(SDLK_RIGHT); break;
        case Ev::Space: push_key(SDLK_SPACE); break;
        case Ev::Return: push_key(SDLK_RETURN); break;
        case Ev::KpEnter: push_key(SDLK_KP_ENTER); break;
        // 160 + 548 / 2 = 434 and 536 + 126 / 2 = 599. The same point serves the states without
        // buttons, where the table expects a press to act as well.
        case Ev::Click: push_click(434, 599); break;  // centre of option 0 at 1440 x 900
        case Ev::Finger:  // a tap: down and up
            // Finger positions are fractions of the window, so the pixel position is divided by
            // 1440 and 900.
            push_finger(434.0f / 1440, 599.0f / 900);
            push_finger_up(434.0f / 1440, 599.0f / 900);
            break;
        case Ev::RightClick: push_click(434, 599, SDL_BUTTON_RIGHT); break;
        case Ev::Wheel: push_wheel(-3); break;
    }
}

// Brings a fresh game into a state the way a player would.
void reach(HeadlessGame& h, const std::string& state) {
    // Works through queued events and must start from a new game in the menu. Each return leaves
    // the path as soon as the wanted state stands; what runs to the end is level_complete or
    // game_complete, depending on the level started above. An unknown name also runs to the end,
    // which the caller's check of the state catches.
    auto& g = *h.game;
    if (state == "menu") return;
    if (state == "license") {
        push_key(SDLK_i);
        h.frame();
        return;
    }
    if (state == "game_complete") {
        // Levels count from 0, so 19 is the last of the twenty and its sixth answer ends the game
        // instead of the level.
        g.start_level(19);
    } else {
        push_key(SDLK_SPACE);
        h.frame();
    }
    if (state == "playing") return;
    push_key(SDLK_SPACE);
    // Events are handled without a whole frame, so the pause has only just begun when the state
    // "feedback" is handed back.
    g.handle_events();
    if (state == "feedback") return;
    // The first answer was given above. Turns 0 to 4 each wait out a pause and answer questions 2
    // to 6; turn 5 waits out the last pause, finds the state no longer "playing" and pushes
    // nothing.
    for (int answer = 0; answer < 6; ++answer) {
        h.finish_pause();
        if (g.fields().state == "playing") {
            push_key(SDLK_SPACE);
            g.handle_events();
        }
    }
    h.finish_pause();
}

struct TableCase {
    std::string from;
    Ev event;
    std::string to;     // state after the event
    int rows_written;   // session rows the event itself wrote
    bool running;       // what handle_events gave
};

// Runs all 66 pairs of 11 events and 6 states. For each pair it compares the state, the return
// value and the written rows, then the effects that the state alone would not reveal.
TEST(ChoiceGameStateTable, EveryEventInEveryState) {
    // This order gives the columns of the table below; a state added or moved here has to be added
    // or moved in every row there.
    const std::vector<std::string> states = {"menu", "playing", "feedback", "level_complete", "game_complete",
                                             "license"};
    // Expected target state per event, by state in the order above.
    const std::vector<std::pair<Ev, std::vector<std::string>>> table = {
        {Ev::Quit, {"menu", "playing", "feedback", "level_complete", "game_complete", "license"}},
        {Ev::KeyI, {"license", "playing", "feedback", "level_complete", "game_complete", "license"}},
        {Ev::Escape, {"menu", "menu", "menu", "level_complete", "game_complete", "menu"}},
        {Ev::Arrow, {"menu", "playing", "feedback", "level_complete", "game_complete", "license"}},
        {Ev::Space, {"playing", "feedback", "feedback", "playing", "menu", "license"}},
        {Ev::Return, {"playing", "feedback", "feedback", "playing", "menu", "license"}},
        {Ev::KpEnter, {"menu", "playing", "feedback", "level_complete", "game_complete", "license"}},
        {Ev::Click, {"playing", "feedback", "feedback", "playing", "menu", "menu"}},
        {Ev::Finger, {"playing", "feedback", "feedback", "playing", "menu", "menu"}},
        {Ev::RightClick, {"menu", "playing", "feedback", "level_complete", "game_complete", "license"}},
        {Ev::Wheel, {"menu", "playing", "feedback", "level_complete", "game_complete", "license"}},
    };
    for (const auto& [event, targets] : table) {
        for (std::size_t s = 0; s < states.size(); ++s) {
            // A new game for each pair keeps the score, focus, scroll offset and log of one pair
            // out of the next.
            HeadlessGame h;
            reach(h, states[s]);
            ASSERT_EQ(h.game->fields().state, states[s]) << "could not reach " << states[s];
            // Taken after reach, since the way into a state may write rows of its own; only what
            // the event adds is counted.
            const std::size_t rows_before = h.rows().size();
            const int scroll_before = h.game->fields().license_scroll_offset;
            const int focus_before = h.game->fields().keyboard_focus_index;
            const int trials_before = h.game->fields().total_trials;
            push(event);
            const bool running = h.game->handle_events();
            const std::string where = std::string(name(event)) + " in " + states[s];

            EXPECT_EQ(h.game->fields().state, targets[s]) << where;
            EXPECT_EQ(running, event != Ev::Quit) << where;

            // Rows: quit or Escape with an open session writes one "stopped" row.
            const bool session_was_open = states[s] == "playing" || states[s] == "feedback" ||
                                          states[s] == "level_complete";
            // Escape on the level_complete screen leaves the state as it is, so the session stays
            // open and no row is written. Quit closes the session there too. In game_complete the
            // session is already over, so neither event adds a row.
            const bool closes = session_was_open &&
                                (event == Ev::Quit || (event == Ev::Escape && states[s] != "level_complete"));
            const auto rows = h.rows();
            // Has to stop the test on a mismatch, because the next check takes the last row and
            // needs one to exist.
            ASSERT_EQ(rows.size(), rows_before + (closes ? 1 : 0)) << where;
            if (closes) {
                EXPECT_EQ(split_commas(rows.back())[1], "stopped") << where;
            }

            // Side effects that do not show in the state.
            if (event == Ev::Wheel) {
                // The wheel event is -3, toward the user, which moves the guide three lines down:
                // from 0 to 3. In the other states the offset must not move.
                EXPECT_EQ(h.game->fields().license_scroll_offset, states[s] == "license" ? scroll_before + 3 : scroll_before)
                    << where;
            }
            if (event == Ev::Arrow) {
                // Right takes the focus from option 0 to option 1 while a question is open. During
                // the feedback pause it has to stay where it was.
                EXPECT_EQ(h.game->fields().keyboard_focus_index, states[s] == "playing" ? 1 : focus_before) << where;
            }
            // The keypad Enter and the right button are left out on purpose: in the table their
            // rows repeat the list of states, so they act nowhere.
            const bool answers = states[s] == "playing" &&
                                 (event == Ev::Space || event == Ev::Return || event == Ev::Click ||
                                  event == Ev::Finger);
            if (states[s] != "menu" && states[s] != "level_complete") {
                EXPECT_EQ(h.game->fields().total_trials, trials_before + (answers ? 1 : 0)) << where;
            }
        }
    }
}

// Covers the one change of state that no input causes, the end of the countdown, and what happens
// when the player leaves before it ends.
TEST(ChoiceGameStateTable, FeedbackPauseEndsInTheNextStateOnly) {
    // Countdown ending in FEEDBACK: next trial, level complete, or game complete.
    HeadlessGame h;
    push_key(SDLK_SPACE);
    h.frame();
    push_key(SDLK_SPACE);
    h.game->handle_events();
    EXPECT_EQ(h.game->fields().state, "feedback");
    h.finish_pause();
    EXPECT_EQ(h.game->fields().state, "playing");
    EXPECT_EQ(h.game->levels().get_level_info().question, 2);

    // Escape during the pause: menu at once, one stopped row, and the end of
    // the countdown in the menu changes nothing.
    push_key(SDLK_SPACE);
    h.game->handle_events();
    push_key(SDLK_ESCAPE);
    h.game->handle_events();
    EXPECT_EQ(h.game->fields().state, "menu");
    // Escape leaves the countdown running, so it goes on in the menu. The 80 frames below are more
    // than the 72 that a whole pause takes, so its end surely falls within them.
    EXPECT_GT(h.game->fields().feedback_timer, 0);
    for (int i = 0; i < 80; ++i) h.frame();
    EXPECT_EQ(h.game->fields().state, "menu");
    EXPECT_EQ(h.game->fields().feedback_timer, 0);
    ASSERT_EQ(h.rows().size(), 1u);
    EXPECT_EQ(split_commas(h.rows()[0])[1], "stopped");
}

// --- answers --------------------------------------------------------------------

TEST(ChoiceGameAnswers, MessageShowsFor71FramesThenTheNextQuestion) {
    HeadlessGame h;
    push_key(SDLK_SPACE);
    h.frame();
    // Both arrows are handled in one frame, one after the other: 0 to 1, then 1 to 3.
    push_key(SDLK_RIGHT);
    push_key(SDLK_DOWN);
    h.frame();
    ASSERT_EQ(h.game->fields().keyboard_focus_index, 3);
    // A copy, because the current trial is another one by the time the result is checked.
    const Trial first = *h.game->levels().get_current_trial();
    push_key(SDLK_SPACE);  // answers the focused option
    int message_frames = 0;
    // The frame that handles the answer is frame 1 and already shows the message. Frames 1 to 71
    // show it, and frame 72 ends in the next question.
    for (int frame = 1; frame <= 72; ++frame) {
        h.frame();
        if (h.game->fields().state == "feedback" && h.game->fields().feedback_timer > 0) ++message_frames;
        if (frame < 72) {
            EXPECT_EQ(h.game->fields().state, "feedback") << frame;
        }
    }
    EXPECT_EQ(message_frames, 71);
    EXPECT_EQ(h.game->fields().state, "playing");
    EXPECT_EQ(h.game->fields().keyboard_focus_index, 0);
    EXPECT_EQ(h.game->levels().get_level_info().question, 2);
    const bool right = first.correct_index == 3;
    EXPECT_EQ(h.game->fields().total_score, right ? 1 : 0);
    // The text and colour of the last message are still readable after the pause, so they can be
    // checked here although the next question is open.
    EXPECT_EQ(h.game->fields().feedback_text, right ? "맞았습니다." : "뜻이 정반대인 낱말을 찾아 보세요.");
    EXPECT_EQ(h.game->fields().feedback_color, right ? COLORS.SUCCESS : COLORS.ERROR);
}

// Rectangles include their left and top edges but not the right and bottom ones. Option 0 covers x
// from 160 to 160 + 548 - 1 = 707, so 707 answers and 708 does not.
TEST(ChoiceGameAnswers, PointerPressesHitOnlyInsideAButton) {
    struct Case {
        int x, y;
        int answered;  // option index, or -1 for none
    };
    const std::vector<Case> cases = {
        {720, 600, -1},  // the gap between the top buttons
        {707, 600, 0},   // last column of option 0
        {708, 600, -1},  // its right edge is not inside
        {160, 536, 0},   // top-left corner is inside
        {732, 686, 3},
        {700, 300, -1},  // on the board
    };
    for (const auto& c : cases) {
        HeadlessGame h;
        push_key(SDLK_SPACE);
        h.frame();
        push_click(c.x, c.y);
        h.game->handle_events();
        EXPECT_EQ(h.game->fields().state, c.answered < 0 ? "playing" : "feedback") << c.x << "," << c.y;
        EXPECT_EQ(h.game->fields().total_trials, c.answered < 0 ? 0 : 1) << c.x << "," << c.y;
        EXPECT_EQ(h.game->fields().keyboard_focus_index, 0) << "the focus does not follow the pointer";
    }
}

// The first press answers and moves the game to feedback, so the second, at the centre of option
// 1, arrives in a state that takes no answers. Events therefore have to act on the state one by
// one, not on the state at the start of the batch.
TEST(ChoiceGameAnswers, TwoPressesInOneFrameAnswerOnce) {
    HeadlessGame h;
    push_key(SDLK_SPACE);
    h.frame();
    push_click(434, 599);
    push_click(1006, 599);
    h.game->handle_events();
    EXPECT_EQ(h.game->fields().total_trials, 1);
}

TEST(ChoiceGameAnswers, ATapActsOnce) {
    // SDL delivers a tap as a finger press plus a mouse press it synthesises.
    HeadlessGame h;
    // No lift is pushed: in the menu and in play the finger going down is enough to act. The mouse
    // press that follows carries SDL_TOUCH_MOUSEID, which marks it as made from a touch.
    push_finger(0.5f, 0.5f);
    push_click(720, 450, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    h.game->handle_events();
    EXPECT_EQ(h.game->fields().state, "playing") << "one tap starts the game";
    EXPECT_EQ(h.game->fields().total_trials, 0) << "and does not answer at once";

    push_finger(434.0f / 1440, 599.0f / 900);
    push_click(434, 599, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    h.game->handle_events();
    EXPECT_EQ(h.game->fields().total_trials, 1);
}

TEST(ChoiceGameAnswers, HeldKeyRepeatsAreIgnoredAndOtherFieldsStay) {
    HeadlessGame h;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    // A nonzero repeat is how SDL marks the key events of a key held down. Without it this same
    // Space would start the game.
    e.key.repeat = 1;
    SDL_PushEvent(&e);
    h.game->handle_events();
    EXPECT_EQ(h.game->fields().state, "menu");
}

TEST(ChoiceGameGuide, WheelKeysAndDragScrollWithinTheTextAndTheOffsetStays) {
    HeadlessGame h;
    push_key(SDLK_i);
    h.frame();
    const int last_line = 15;  // the guide text's line count
    struct Step {
        const char* what;
        std::function<void()> push;
        int offset;  // after the step
    };
    // The steps build on each other, so each offset counts from the one before and the order
    // matters. The Page Down value holds only while 2 + kGuidePageLines stays within the 15 lines.
    // INT_MIN is there because its negation does not fit in an int, and two of them in one batch
    // would overflow a plain sum; the offset must still end at a limit. Flipped reverses the sign,
    // so that step pulls toward the top and stays at 0.
    const std::vector<Step> steps = {
        {"wheel toward the top at 0", [] { push_wheel(1); }, 0},
        {"wheel toward the user", [] { push_wheel(-2); }, 2},
        {"Down", [] { push_key(SDLK_DOWN); }, 3},
        {"Up", [] { push_key(SDLK_UP); }, 2},
        {"Page Down", [] { push_key(SDLK_PAGEDOWN); }, 2 + EventTranslator::kGuidePageLines},
        {"Page Up", [] { push_key(SDLK_PAGEUP); }, 2},
        {"Page Up at the top", [] { push_key(SDLK_PAGEUP); push_key(SDLK_PAGEUP); }, 0},
        {"wheel far toward the user stops at the last line", [] { for (int i = 0; i < 10; ++i) push_wheel(-5); },
         last_line},
        {"the largest wheel steps", [] { push_wheel(INT_MIN); push_wheel(INT_MIN); }, last_line},
        {"the largest wheel steps back", [] { push_wheel(INT_MAX); }, 0},
        {"flipped wheel", [] { push_wheel(INT_MIN, SDL_MOUSEWHEEL_FLIPPED); }, 0},
    };
    for (const Step& step : steps) {
        step.push();
        h.frame();
        EXPECT_EQ(h.game->fields().license_scroll_offset, step.offset) << step.what;
        EXPECT_EQ(h.game->fields().state, "license") << step.what;
    }
    // A finger dragged up by three line steps scrolls three lines; lifted,
    // it does not count as a press.
    const float step = static_cast<float>(h.game->ui_renderer().guide_line_step()) / 900;
    // The offset is 0 here, left so by the last step. The drag covers 3.2 line steps rather than
    // 3, so that rounding in the fractions cannot bring it under three whole lines; the remaining
    // 0.2 scrolls nothing.
    push_finger(0.5f, 0.8f);
    push_finger_motion(0.5f, 0.8f - 3.2f * step);
    push_finger_up(0.5f, 0.8f - 3.2f * step);
    h.frame();
    EXPECT_EQ(h.game->fields().license_scroll_offset, 3);
    EXPECT_EQ(h.game->fields().state, "license");
    // Leaving and coming back keeps the offset.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_i);
    h.frame();
    EXPECT_EQ(h.game->fields().state, "license");
    EXPECT_EQ(h.game->fields().license_scroll_offset, 3);
    // A tap goes back to the menu.
    push_finger(0.5f, 0.5f);
    push_finger_up(0.5f, 0.5f);
    h.frame();
    EXPECT_EQ(h.game->fields().state, "menu");
}

// --- whole games ------------------------------------------------------------------

// Plays through every question, answering with keys, clicks and taps in
// turn; returns the number of right answers.
int play_whole_game(HeadlessGame& h) {
    // Each turn of the loop either leaves a level_complete screen or answers one question and
    // waits out its pause. Events are pushed first and take effect in the frame that follows, so
    // the state is read again at the top of each turn.
    auto& g = *h.game;
    int right = 0;
    int answered = 0;
    push_key(SDLK_RETURN);
    h.frame();
    while (g.fields().state != "game_complete") {
        if (g.fields().state == "level_complete") {
            // The point lies outside all the buttons; on this screen a press anywhere will do.
            push_click(10, 10);
            h.frame();
            continue;
        }
        EXPECT_EQ(g.fields().state, "playing");
        // EXPECT_EQ records a failure but goes on, so without this return an unexpected state
        // could keep the loop running forever.
        if (g.fields().state != "playing") return right;
        const Trial* trial = g.levels().get_current_trial();
        // Every fourth answer is wrong on purpose.
        const int pick = answered % 4 == 3 ? (trial->correct_index + 1) % 4 : trial->correct_index;
        // Answers 3, 7, 11 and so on up to 119 are wrong, 30 of the 120, which leaves 90 right.
        if (pick == trial->correct_index) ++right;
        const Rect r = g.fields().layout.options[pick];
        // The input changes every three answers and the wrong ones come every four, so within
        // twelve answers keys, clicks and taps have each given both right and wrong ones: the
        // wrong ones are 3 by key, 7 by click and 11 by tap.
        switch (answered % 3) {
            case 0:
                // Moves to the right column first and then to the right row, for example from 0 to
                // 3 by Right and Down. Two moves are enough; the limit of four ends the loop if
                // the focus does not follow. Each arrow gets its own frame so that the next turn
                // reads the new focus.
                for (int moves = 0; moves < 4 && g.fields().keyboard_focus_index != pick; ++moves) {
                    const int at = g.fields().keyboard_focus_index;
                    push_key((pick % 2) > (at % 2) ? SDLK_RIGHT : (pick % 2) < (at % 2) ? SDLK_LEFT
                             : pick > at                                                ? SDLK_DOWN
                                                                                        : SDLK_UP);
                    h.frame();
                }
                push_key(SDLK_SPACE);
                break;
            case 1: push_click(r.centerx(), r.centery()); break;
            default:
                // The fixed 1440 and 900 tie this helper to a game of that size.
                push_finger(static_cast<float>(r.centerx()) / 1440, static_cast<float>(r.centery()) / 900);
                break;
        }
        h.frame(answered % 17 == 0);  // draw now and then, as the loop does every frame
        ++answered;
        h.finish_pause();
    }
    EXPECT_EQ(answered, 120);
    return right;
}

TEST(ChoiceGameWholeGame, TwentyLevelsGiveOneCompletedRow) {
    HeadlessGame h;
    const int right = play_whole_game(h);
    EXPECT_EQ(h.game->fields().total_trials, 120);
    EXPECT_EQ(h.game->fields().total_score, right);
    // The summary shows the last level alone, not the whole game. Its answers are 114 to 119, of
    // which 115 and 119 are wrong, so it reads 4 / 6.
    EXPECT_EQ(h.game->fields().summary_lines, std::vector<std::string>{"이번 단계 점수 " +
                                                               std::to_string(h.game->levels().get_level_info().score) +
                                                               " / 6"});
    auto rows = h.rows();
    ASSERT_EQ(rows.size(), 1u);
    auto f = split_commas(rows[0]);
    // Stops the test on a row of another length, since the fields are taken by index below.
    ASSERT_EQ(f.size(), 12u);
    EXPECT_EQ(f[0], "mirdal_59_antonym");
    EXPECT_EQ(f[1], "completed");
    EXPECT_EQ(f[5], "ko");
    // Fields 7 and 8 hold the right and the wrong answers, here 90 and 30.
    EXPECT_EQ(std::stoi(f[7]) + std::stoi(f[8]), 120);
    EXPECT_EQ(std::stoi(f[7]), right);
    EXPECT_EQ(std::stoi(f[11]), right);
    EXPECT_EQ(f[6], "0");
    EXPECT_EQ(f[9], "0");
    EXPECT_EQ(f[10], "0");

    // Quitting after the game-complete screen writes nothing more; a press
    // there goes back to the menu, and a new game starts from zero.
    push_key(SDLK_SPACE);
    h.frame();
    EXPECT_EQ(h.game->fields().state, "menu");
    push_key(SDLK_SPACE);
    h.frame();
    EXPECT_EQ(h.game->fields().total_trials, 0);
    EXPECT_EQ(h.game->levels().current_level(), 0);
    push_quit();
    EXPECT_FALSE(h.frame());
    rows = h.rows();
    ASSERT_EQ(rows.size(), 2u);
    // The second row belongs to the new game, which was still open when the quit came; the first
    // row stays as it was.
    EXPECT_EQ(split_commas(rows[1])[1], "stopped");
}

TEST(ChoiceGameWholeGame, EscapeMidLevelAndQuitFromTheMenu) {
    HeadlessGame h;
    push_quit();
    EXPECT_FALSE(h.frame());
    EXPECT_TRUE(h.rows().empty()) << "quitting from the menu writes nothing";

    // SDL's event queue is shared by both games, so the first one has to take its quit before the
    // second gets any events.
    HeadlessGame g;
    push_key(SDLK_SPACE);
    g.frame();
    push_click(434, 599);
    g.frame();
    g.finish_pause();
    push_key(SDLK_ESCAPE);
    g.frame();
    EXPECT_EQ(g.game->fields().state, "menu");
    auto rows = g.rows();
    ASSERT_EQ(rows.size(), 1u);
    auto f = split_commas(rows[0]);
    EXPECT_EQ(f[1], "stopped");
    // Whether option 0 was right depends on the question, so the test looks only at the sum: one
    // answer in all.
    EXPECT_EQ(std::stoi(f[7]) + std::stoi(f[8]), 1);
    push_quit();
    g.frame();
    EXPECT_EQ(g.rows().size(), 1u) << "no session was open any more";
}

TEST(ChoiceGameWholeGame, QuitEventDropsTheRestOfItsBatch) {
    HeadlessGame h;
    push_quit();
    push_key(SDLK_SPACE);
    // The Space queued behind the quit would start the game if it were still handled, so the state
    // staying "menu" shows that the batch ended at the quit.
    EXPECT_FALSE(h.game->handle_events());
    EXPECT_EQ(h.game->fields().state, "menu");
}

}  // namespace
