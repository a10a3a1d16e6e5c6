// The game flow's table: every input in every state, with the command it
// stands for, the state it leads to and the session rows it writes.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/scripted_play.h"
#include "support/test_support.h"
#include "support/test_titles.h"

using namespace larnivo;

using namespace testing_support;

namespace {

// Drives a headless game through its input handler and checks, for a table of inputs against the
// eight states listed here, the command chosen, the state reached and the session row written. The
// table's columns follow the order of this list, so a state added or moved here needs the same
// change in the rows. reach brings a new game to a state, and state_after gives the state expected
// after a command. The bounce tests further down use TimedGame, whose clock moves only when a test
// moves it, to check which presses are held back soon after a screen change.
const std::vector<std::string> kStates = {"menu",          "playing", "feedback", "level_complete",
                                          "game_complete", "license", "records",  "titles"};

// Brings a fresh game into a state through inputs, the way a player would.
void reach(Game& g, const std::string& state) {
    // A new game already shows the menu, so no input is needed.
    if (state == "menu") return;
    if (state == "license") {
        g.handle_input(Input{InputKind::GuideKey});
        return;
    }
    if (state == "records") {
        g.handle_input(Input{InputKind::RecordsKey});
        return;
    }
    if (state == "titles") {
        g.handle_input(Input{InputKind::TitlesKey});
        return;
    }
    // The states left all need a started game, and a key press on the menu starts one.
    g.handle_input(Input{InputKind::KeyPress});
    // The end of level 19 leads to game_complete instead of level_complete. There is no return
    // here, because the level still has to be played by the last line.
    if (state == "game_complete") g.start_level(19);
    if (state == "playing") return;
    if (state == "feedback") {
        scripted_play::answer(g, true);
        return;
    }
    // A name that matches nothing above also ends up here; the table test's check of the state
    // after reach catches it.
    scripted_play::play_level(g, 0);
}

Input key_input(InputKind kind, SDL_Keycode key = 0) {
    Input in{kind};
    in.key = key;
    return in;
}

Input press_at(int x, int y) {
    Input in{InputKind::PointerPress};
    in.x = x;
    in.y = y;
    return in;
}

// The id need not be a listed one: the table also sends "nothing" and expects no command for it.
Input page_title(const std::string& id) {
    Input in{InputKind::PageTitle};
    in.title = id;
    return in;
}

// A positive count raises the guide's scroll offset and a negative one lowers it: from 15, an
// amount of -2 gives 13.
Input scroll_input(int lines) {
    Input in{InputKind::ScrollLines};
    in.amount = lines;
    return in;
}

using C = std::optional<Command>;
// Marks a cell where the input stands for no command: handle_input must then return false and the
// state must stay as it was.
constexpr C none = std::nullopt;

struct Row {
    std::string what;
    Input input;
    // Needs one entry for each of the eight states, since the test indexes it by the state's
    // position without a bounds check.
    std::vector<C> commands;  // by state, in the order of kStates
};

// Where each command leads from `from`.
std::string state_after(Command c, const std::string& from) {
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a command added later.
    switch (c) {
        case Command::Start:
        case Command::NextLevel: return "playing";
        case Command::MoveFocus: return from;
        case Command::Choose: return "feedback";
        case Command::Menu: return "menu";
        // Scroll can name a fixed state because the table expects it in the license state alone.
        case Command::Guide:
        case Command::Scroll: return "license";
        case Command::Records: return "records";
        case Command::Titles: return "titles";
        // The same for both sources: a card picked in the chooser and a title sent by the page
        // while the menu is already showing.
        case Command::ChooseTitle: return "menu";
        case Command::Players: return "players";
        case Command::ChoosePlayer: return "menu";
        case Command::Admin: return "admin";
        case Command::PlayersPage:
        case Command::AdminInput: return from;
        // Quit leaves the state's name alone; what it does to an open game shows in the session
        // row and in session_active.
        case Command::Quit:
        case Command::SpeechToggle:
        case Command::SpeechOn:
        case Command::SpeechOff:
        case Command::SpeechRepeat: return from;
    }
    return from;
}

}  // namespace

TEST(GameFlowTable, EveryInputInEveryState) {
    const C start = Command::Start, choose = Command::Choose, focus = Command::MoveFocus,
            next = Command::NextLevel, menu = Command::Menu, guide = Command::Guide, scroll = Command::Scroll,
            quit = Command::Quit, records = Command::Records, titles = Command::Titles,
            pick = Command::ChooseTitle, speech = Command::SpeechToggle, speech_on = Command::SpeechOn,
            speech_off = Command::SpeechOff, repeat = Command::SpeechRepeat;
    // The fixed press positions in the table belong to the layout of a 1440 by 900 window.
    const TitleConstants k = title_constants_for({1440, 900});
    const Rect button = menu_records_button(k);
    const Rect titles_button = menu_titles_button(k);
    const Rect speech_button = menu_speech_button(k);
    // The two cards of the chooser (the program's title and the tests' own)
    // reach from y 288 to 438 and from 462 to 612, x 270 to 1170.
    ASSERT_EQ(layout_title_cards(2, k)[0], (Rect{270, 288, 900, 150}));
    // One position can mean different things by state. (434, 599) is on the first option while
    // playing, but inside the second card (y 462 to 612) in the chooser, so it gives choose in one
    // column and pick in the other. (720, 300) misses the options and hits the first card; (100,
    // 850) is left of both cards and gives none there. On the menu a press that hits no button
    // starts the game.
    const std::vector<Row> table = {
        //                                              menu   playing feedback level game  license records titles
        {"Space or Return", Input{InputKind::KeyPress}, {start, choose, none, next, menu, none, menu, pick}},
        {"press on option 0", press_at(434, 599), {start, choose, none, next, menu, menu, menu, pick}},
        {"press beside the buttons", press_at(720, 300), {start, none, none, next, menu, menu, menu, pick}},
        {"press beside the cards", press_at(100, 850), {start, none, none, next, menu, menu, menu, none}},
        {"press on the records button", press_at(button.centerx(), button.centery()),
         {records, none, none, next, menu, menu, menu, none}},
        {"press on the titles button", press_at(titles_button.centerx(), titles_button.centery()),
         {titles, none, none, next, menu, menu, menu, none}},
        {"Escape", Input{InputKind::Escape}, {none, menu, menu, none, none, menu, menu, menu}},
        {"Right", key_input(InputKind::Arrow, SDLK_RIGHT), {none, focus, none, none, none, none, none, focus}},
        {"Down", key_input(InputKind::Arrow, SDLK_DOWN), {none, focus, none, none, none, scroll, none, focus}},
        {"I", Input{InputKind::GuideKey}, {guide, none, none, none, none, none, none, none}},
        {"R", Input{InputKind::RecordsKey}, {records, none, none, none, none, none, none, none}},
        {"G", Input{InputKind::TitlesKey}, {titles, none, none, none, none, none, none, none}},
        {"wheel", scroll_input(2), {none, none, none, none, none, scroll, none, none}},
        {"window closed", Input{InputKind::Close}, {quit, quit, quit, quit, quit, quit, quit, quit}},
        {"page start", Input{InputKind::PageStart}, {start, none, none, none, none, none, none, none}},
        {"page next", Input{InputKind::PageNext}, {none, none, none, next, none, none, none, none}},
        {"page menu", Input{InputKind::PageMenu}, {none, none, none, menu, menu, menu, none, none}},
        {"page title:synonym", page_title(kTestTitleId), {pick, none, none, none, none, none, none, none}},
        {"page title:antonym", page_title("antonym"), {pick, none, none, none, none, none, none, none}},
        {"page title of no listed title", page_title("nothing"), {none, none, none, none, none, none, none, none}},
        {"S", Input{InputKind::SpeechKey}, {speech, repeat, repeat, none, none, none, none, none}},
        {"press on the reading-aloud button", press_at(speech_button.centerx(), speech_button.centery()),
         {speech, none, none, next, menu, menu, menu, none}},
        {"page speech on", Input{InputKind::PageSpeechOn},
         {speech_on, speech_on, speech_on, speech_on, speech_on, speech_on, speech_on, speech_on}},
        {"page speech off", Input{InputKind::PageSpeechOff},
         {speech_off, speech_off, speech_off, speech_off, speech_off, speech_off, speech_off, speech_off}},
        {"page 다시 듣기", Input{InputKind::PageSpeechRepeat}, {none, repeat, repeat, none, none, none, none, none}},
    };
    for (const Row& row : table) {
        for (std::size_t s = 0; s < kStates.size(); ++s) {
            // Each cell gets its own game, so neither a session nor a recent press carries over
            // from the cell before.
            HeadlessGame h;
            Game& g = *h.game;
            // Set before reach, so that the chooser has its two cards and the page's title rows
            // find their ids.
            g.set_titles(titles_with_test_title(), 0);
            reach(g, kStates[s]);
            ASSERT_EQ(g.fields().state, kStates[s]);
            const std::string where = row.what + " in " + kStates[s];
            // Counted after reach, so that a row written on the way to the state is not put down
            // to the input under test.
            const std::size_t rows_before = h.rows().size();
            // Read before the input is handled, since the input may close the session.
            const bool session_open = g.fields().session_active;

            // Asked before handle_input, which may change the state that the answer depends on.
            EXPECT_EQ(g.flow().command_for(row.input), row.commands[s]) << where;
            EXPECT_EQ(g.handle_input(row.input), row.commands[s].has_value()) << where;
            const std::string to = row.commands[s] ? state_after(*row.commands[s], kStates[s]) : kStates[s];
            EXPECT_EQ(g.fields().state, to) << where;

            // Leaving an open game for the menu, or closing the window on
            // it, writes its row as stopped; nothing else writes a row.
            const bool stops = session_open && row.commands[s] &&
                               (*row.commands[s] == Command::Menu || *row.commands[s] == Command::Quit);
            const auto rows = h.rows();
            // An ASSERT, so that rows.back() below is read only when the expected row is there.
            ASSERT_EQ(rows.size(), rows_before + (stops ? 1 : 0)) << where;
            if (stops) {
                EXPECT_EQ(split_commas(rows.back())[1], "stopped") << where;
            }
            const bool starts = row.commands[s] == C(Command::Start);
            // Escape while playing closes an open session, Space on the menu opens one, and a
            // command such as NextLevel leaves it as it was.
            EXPECT_EQ(g.fields().session_active, (session_open && !stops) || starts) << where;
        }
    }
}

// The table cannot show these differences, because the commands are the same: a key and the page
// both give Start on the menu, and Escape, a press and the page's menu all give Menu in the guide.
// The fields left behind are compared here instead.
TEST(GameFlowTable, WhereSourcesDifferOnPurpose) {
    // The page's start clears what the keys' start leaves: the message of a
    // game left mid-pause and the guide's scroll.
    for (bool from_page : {false, true}) {
        HeadlessGame h;
        Game& g = *h.game;
        // The order builds up the leftovers: the guide is scrolled by 4 and left with Escape,
        // which keeps the offset, then a game is started by key and left while its answer's
        // message is still timed. The menu is reached with both still set.
        g.handle_input(Input{InputKind::GuideKey});
        g.handle_input(scroll_input(4));
        g.handle_input(Input{InputKind::Escape});
        g.handle_input(Input{InputKind::KeyPress});
        scripted_play::answer(g, false);
        g.handle_input(Input{InputKind::Escape});
        ASSERT_EQ(g.fields().state, "menu");
        g.handle_input(Input{from_page ? InputKind::PageStart : InputKind::KeyPress});
        EXPECT_EQ(g.fields().state, "playing");
        EXPECT_EQ(g.fields().total_trials, 0);
        EXPECT_EQ(g.fields().license_scroll_offset, from_page ? 0 : 4) << from_page;
        EXPECT_EQ(g.fields().feedback_timer > 0, !from_page) << from_page;
    }
    // The page's menu resets the guide's scroll; Escape and a press keep it.
    for (const Input& back : {Input{InputKind::Escape}, press_at(10, 10), Input{InputKind::PageMenu}}) {
        HeadlessGame h;
        Game& g = *h.game;
        g.handle_input(Input{InputKind::GuideKey});
        g.handle_input(scroll_input(3));
        // The press at (10, 10) stands for one anywhere on the guide: it goes back to the menu
        // without hitting a button.
        ASSERT_TRUE(g.handle_input(back));
        EXPECT_EQ(g.fields().state, "menu");
        EXPECT_EQ(g.fields().license_scroll_offset, back.kind == InputKind::PageMenu ? 0 : 3);
    }
}

TEST(GameFlowTable, ScrollStaysWithinTheGuideWhateverTheAmount) {
    HeadlessGame h;
    Game& g = *h.game;
    g.handle_input(Input{InputKind::GuideKey});
    struct Case {
        int lines;
        int offset;
    };
    // The cases run in order on one game, each from the offset the last one left. From 3, INT_MAX
    // lines must stop at 15, the furthest offset, although 3 + INT_MAX does not fit in an int; a
    // second INT_MAX stays at 15. Then -2 gives 13, and INT_MIN stops at 0.
    for (const Case& c : {Case{-1, 0}, Case{3, 3}, Case{INT_MAX, 15}, Case{INT_MAX, 15}, Case{-2, 13},
                          Case{INT_MIN, 0}, Case{INT_MIN, 0}}) {
        g.handle_input(scroll_input(c.lines));
        EXPECT_EQ(g.fields().license_scroll_offset, c.offset) << c.lines;
    }
}

// --- one intention, one action ----------------------------------------------------------

namespace {

// A game whose clock the test sets.
struct TimedGame {
    // Declared before h, because members are initialised in this order and the clock handed to h
    // reads it.
    std::uint64_t now = 100000;
    // The clock captures this, so a TimedGame must stay where it was built: a copy's clock would
    // still read the first object's time.
    HeadlessGame h{{1440, 900}, nullptr, [this] { return now; }};
    TimedGame() { g().set_titles(titles_with_test_title(), 0); }
    Game& g() { return *h.game; }
    // Moves the clock first, so after_ms is the gap since the last event; the result tells whether
    // the input was acted on.
    bool press(const Input& in, std::uint64_t after_ms) {
        now += after_ms;
        return g().handle_input(in);
    }
};

// Aims at the middle of the option in the current layout. The index is not checked, so the option
// must exist at the time of the call.
Input option_press(const Game& g, int i) {
    const Rect& r = g.fields().layout.options[static_cast<std::size_t>(i)];
    return press_at(r.centerx(), r.centery());
}

}  // namespace

TEST(GameFlowBounce, ASecondPressSoonAfterAScreenChangeIsPartOfTheFirst) {
    struct Case {
        std::string what;
        std::function<void(TimedGame&)> reach;  // to the screen the first press changes
        std::function<Input(const Game&)> first;
        // A function of the game, because the second input is built after the first press and may
        // have to aim at the new screen.
        std::function<Input(const Game&)> second;
        std::string after_first;
    };
    auto key = [](const Game&) { return Input{InputKind::KeyPress}; };
    // While playing, the option's place comes from the layout; on the other screens the fixed
    // point is just a press that moves on.
    auto on_option0 = [](const Game& g) {
        return g.fields().state == "playing" ? option_press(g, 0) : press_at(434, 599);
    };
    auto page = [](InputKind k) { return [k](const Game&) { return Input{k}; }; };
    // The 10 seconds keep the scripted answers well clear of the press that started the game.
    auto to_level_end = [](TimedGame& t) {
        t.press(Input{InputKind::KeyPress}, 0);
        t.now += 10000;
        scripted_play::play_level(t.g(), 0);
    };
    const std::vector<Case> cases = {
        {"double Space on the menu", [](TimedGame&) {}, key, key, "playing"},
        {"double click on the menu, the second on an answer", [](TimedGame&) {}, on_option0, on_option0, "playing"},
        {"page start, then Enter", [](TimedGame&) {}, page(InputKind::PageStart), key, "playing"},
        {"double press on 다음 단계", to_level_end, page(InputKind::PageNext), page(InputKind::PageChoose),
         "playing"},
        {"다음 단계, then a click on an answer", to_level_end, page(InputKind::PageNext), on_option0, "playing"},
        {"two quick Enters on the level's end", to_level_end, key, key, "playing"},
        {"a tap closing the game-complete dialog", [](TimedGame& t) {
             t.press(Input{InputKind::KeyPress}, 0);
             t.now += 10000;
             // Finishing level 19 brings up the game-complete dialog. The first tap closes it to
             // the menu, where a second one that counted would start a new game.
             t.g().start_level(19);
             scripted_play::play_level(t.g(), 0);
         },
         on_option0, on_option0, "menu"},
        {"a press on 다른 게임, then Space in the chooser", [](TimedGame&) {},
         [](const Game& g) {
             const Rect b = menu_titles_button(g.constants());
             return press_at(b.centerx(), b.centery());
         },
         key, "titles"},
        {"a double click on a card of the chooser", [](TimedGame& t) { t.press(Input{InputKind::TitlesKey}, 0); },
         [](const Game&) { return press_at(720, 500); }, [](const Game&) { return press_at(720, 500); }, "menu"},
    };
    for (const Case& c : cases) {
        // The two middle gaps fix the boundary: a press 1 ms short of PRESS_BOUNCE_MS is held
        // back, and one at exactly that time counts.
        for (const std::uint64_t gap : std::vector<std::uint64_t>{1, 300, PRESS_BOUNCE_MS - 1, PRESS_BOUNCE_MS, 2000}) {
            TimedGame t;
            c.reach(t);
            // Lets the bounce time of any press made by reach run out, so that the first press
            // counts.
            t.now += 5000;
            ASSERT_TRUE(t.press(c.first(t.g()), 0)) << c.what;
            ASSERT_EQ(t.g().fields().state, c.after_first) << c.what;
            const int trials = t.g().fields().total_trials;
            Input second = c.second(t.g());
            // The page helper sets only the kind, so the option chosen is filled in here.
            if (second.kind == InputKind::PageChoose) second.option = 0;
            const bool acted = t.press(second, gap);
            const bool within = gap < PRESS_BOUNCE_MS;
            // Past the bounce time the second press must act, so a new case needs a second input
            // that has a command on the screen after the first.
            EXPECT_EQ(acted, !within) << c.what << " after " << gap << " ms";
            if (within) {
                EXPECT_EQ(t.g().fields().state, c.after_first) << c.what << " after " << gap << " ms";
                EXPECT_EQ(t.g().fields().total_trials, trials) << c.what << ": nothing answered";
            }
        }
    }
}

TEST(GameFlowBounce, ThePagesChoiceOfATitleIsNoPress) {
    // The page sends its remembered title before any kept press: the press
    // that follows at once still counts, and a choice right after a press
    // that changed the screen is still carried out.
    TimedGame t;
    t.now += 5000;
    Input choice{InputKind::PageTitle};
    choice.title = kTestTitleId;
    ASSERT_TRUE(t.press(choice, 0));
    EXPECT_EQ(t.g().title_id(), kTestTitleId);
    // Only 1 ms after the choice: had the choice counted as a press that changed the screen, this
    // start would be held back.
    ASSERT_TRUE(t.press(Input{InputKind::KeyPress}, 1));
    EXPECT_EQ(t.g().fields().state, "playing");
    ASSERT_TRUE(t.press(Input{InputKind::Escape}, 5000));
    choice.title = "antonym";
    // This start changes the screen and so begins a bounce time. Escape 1 ms later is still
    // obeyed, and the choice comes 2 ms after the start, where a press would be held back.
    ASSERT_TRUE(t.press(Input{InputKind::KeyPress}, 5000));
    ASSERT_TRUE(t.press(Input{InputKind::Escape}, 1));
    EXPECT_TRUE(t.press(choice, 1)) << "within the bounce time of the start";
    EXPECT_EQ(t.g().title_id(), "antonym");
}

TEST(GameFlowBounce, OnlyPressesThatChangedTheScreenStartTheBounce) {
    TimedGame t;
    t.press(Input{InputKind::KeyPress}, 0);  // start
    t.now += 5000;
    // An answer does not change the screen (its message shows over it), and
    // arrows, Escape and the wheel are not presses: none is held back.
    ASSERT_TRUE(t.press(key_input(InputKind::Arrow, SDLK_RIGHT), 0));
    ASSERT_TRUE(t.press(Input{InputKind::KeyPress}, 1));
    EXPECT_EQ(t.g().fields().state, "feedback");
    ASSERT_TRUE(t.press(Input{InputKind::Escape}, 1));
    EXPECT_EQ(t.g().fields().state, "menu");
    ASSERT_TRUE(t.press(Input{InputKind::GuideKey}, 1));
    ASSERT_TRUE(t.press(scroll_input(1), 1));
    ASSERT_TRUE(t.press(Input{InputKind::Escape}, 1));
    // This comes 5 ms after the answering press and 5006 ms after the start, so it also shows that
    // the answer began no bounce time.
    ASSERT_TRUE(t.press(Input{InputKind::KeyPress}, 1)) << "Escape is not a press: Space right after it starts";
}
