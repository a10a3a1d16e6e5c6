// Players on a shared device, as the game flow and the controller carry
// them: the picker "누가 하시나요?", the menu's greeting and P, the idle
// return, the care worker's screen's way in and out, and each player's own
// session files and settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scripted_play.h"
#include "shared/device_settings.h"
#include "shared/players.h"
#include "support/test_support.h"
#include "support/test_titles.h"

using namespace larnivo;
using namespace testing_support;

namespace {

constexpr const char* kGuest = "손님";

// A clock the test turns: every reading gives `now`.
struct TestClock {
    std::shared_ptr<std::uint64_t> now = std::make_shared<std::uint64_t>(1000);
    std::function<std::uint64_t()> fn() const {
        auto n = now;
        return [n] { return *n; };
    }
    void advance(std::uint64_t ms) { *now += ms; }
};

// A headless game with a roster of `names` in its session folder (added in
// this order), on a clock the test turns. `roster` stays the game's; the
// pointer is for the test to change the list as the care worker would.
struct PlayersGame {
    TestClock clock;
    std::unique_ptr<HeadlessGame> h;
    PlayerRoster* roster = nullptr;
    std::vector<std::string> ids;  // in the order of `names`

    explicit PlayersGame(const std::vector<std::string>& names, ScreenSize size = {1440, 900}) {
        h = std::make_unique<HeadlessGame>(size, nullptr, clock.fn());
        // The program's titles and the tests' own; their shared texts hold
        // the players' words.
        h->game->set_titles(titles_with_test_title(), 0);
        auto r = std::make_unique<PlayerRoster>(h->log_dir);
        for (const std::string& n : names) {
            const PlayerRoster::Result added = r->add(n, kGuest);
            EXPECT_TRUE(added.ok()) << n;
            ids.push_back(added.id);
        }
        roster = r.get();
        h->game->set_roster(std::move(r));
    }
    Game& g() { return *h->game; }
    // A press or key that comes well after the last one (past the bounce).
    bool input(Input in) {
        clock.advance(PRESS_BOUNCE_MS + 100);
        return g().handle_input(in);
    }
    bool key(InputKind kind, SDL_Keycode k = 0) {
        Input in{kind};
        in.key = k;
        return input(in);
    }
    bool press_rect(const Rect& r) {
        Input in{InputKind::PointerPress};
        in.x = r.centerx();
        in.y = r.centery();
        return input(in);
    }
    // Chooses the picker's entry `index` with the arrows' focus and Return.
    void choose(int index) {
        ASSERT_EQ(g().fields().state, "players");
        const auto targets = g().flow().picker_targets();
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (targets[i].second == index) {
                ASSERT_TRUE(press_rect(targets[i].first));
                ASSERT_EQ(g().fields().state, "menu");
                return;
            }
        FAIL() << "entry " << index << " is not on the page";
    }
    std::filesystem::path player_file(const std::string& id, const std::string& key) const {
        return h->log_dir / PLAYERS_FOLDER / id / session_file_name(key);
    }
    std::filesystem::path device_file(const std::string& key) const { return h->log_dir / session_file_name(key); }
};

std::size_t data_rows(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return 0;
    const auto records = csv_records(file);
    return records.empty() ? 0 : records.size() - 1;
}

std::string antonym_key() { return Game::title_settings().session_name; }

// Plays one answer of a new game and leaves it: one "stopped" row.
void play_one_answer_and_leave(PlayersGame& p) {
    ASSERT_EQ(p.g().fields().state, "menu");
    ASSERT_TRUE(p.key(InputKind::KeyPress, SDLK_RETURN));
    ASSERT_EQ(p.g().fields().state, "playing");
    scripted_play::answer(p.g(), true);
    ASSERT_TRUE(p.key(InputKind::Escape));
    ASSERT_EQ(p.g().fields().state, "menu");
}

Input ctrl_alt_m() { return Input{InputKind::AdminKeys}; }

}  // namespace

// With players set up: every new input in the three states it matters in,
// the command it stands for and the state it leads to. Entries on the page:
// 김영희, 박철수, 손님.
TEST(PlayersFlowTable, NewInputsInMenuPickerAndAdmin) {
    using C = std::optional<Command>;
    const C none = std::nullopt;
    const TitleConstants k = title_constants_for({1440, 900});
    const PickerLayout picker = layout_picker(3, k);
    ASSERT_EQ(picker.pages, 1);
    const Rect p_button = menu_players_button(k);
    struct Row {
        std::string what;
        Input input;
        C menu, players, admin;
        std::string menu_to, players_to, admin_to;
    };
    auto at = [](const Rect& r) {
        Input in{InputKind::PointerPress};
        in.x = r.centerx();
        in.y = r.centery();
        return in;
    };
    auto arrow = [](SDL_Keycode key) {
        Input in{InputKind::Arrow};
        in.key = key;
        return in;
    };
    Input wheel_down{InputKind::ScrollLines};
    wheel_down.amount = 3;
    Input text{InputKind::TextInput};
    text.text = "김";
    Input tab = arrow(SDLK_TAB);
    const std::vector<Row> table = {
        {"Return", Input{InputKind::KeyPress}, Command::Start, Command::ChoosePlayer, Command::AdminInput,
         "playing", "menu", "admin"},
        {"press on the first card", at(picker.cards[0]), Command::Start, Command::ChoosePlayer, Command::AdminInput,
         "playing", "menu", "admin"},
        {"press on the P button", at(p_button), Command::Players, none, Command::AdminInput, "players", "players",
         "admin"},
        {"press beside the cards", Input{InputKind::PointerPress, 5, 5}, Command::Start, none, Command::AdminInput,
         "playing", "players", "admin"},
        {"Right", arrow(SDLK_RIGHT), none, Command::MoveFocus, Command::AdminInput, "menu", "players", "admin"},
        {"Tab", tab, none, none, Command::AdminInput, "menu", "players", "admin"},
        {"wheel on one page", wheel_down, none, none, Command::AdminInput, "menu", "players", "admin"},
        {"P", Input{InputKind::PlayersKey}, Command::Players, none, Command::AdminInput, "players", "players",
         "admin"},
        {"Ctrl+Alt+M", ctrl_alt_m(), Command::Admin, Command::Admin, Command::AdminInput, "admin", "admin", "admin"},
        {"Escape", Input{InputKind::Escape}, none, none, Command::AdminInput, "menu", "players", "players"},
        {"typed text", text, none, none, Command::AdminInput, "menu", "players", "admin"},
        {"Backspace", Input{InputKind::Backspace}, none, none, Command::AdminInput, "menu", "players", "admin"},
        {"R", Input{InputKind::RecordsKey}, Command::Records, none, Command::AdminInput, "records", "players",
         "admin"},
        {"G", Input{InputKind::TitlesKey}, Command::Titles, none, Command::AdminInput, "titles", "players", "admin"},
        {"window closed", Input{InputKind::Close}, Command::Quit, Command::Quit, Command::Quit, "menu", "players",
         "admin"},
    };
    const std::vector<std::string> states = {"menu", "players", "admin"};
    for (const Row& row : table) {
        for (const std::string& state : states) {
            PlayersGame p({"박철수", "김영희"});
            ASSERT_EQ(p.g().fields().state, "players");
            if (state == "menu") p.choose(0);
            if (state == "admin") {
                ASSERT_TRUE(p.input(ctrl_alt_m()));
            }
            ASSERT_EQ(p.g().fields().state, state);
            const C want = state == "menu" ? row.menu : state == "players" ? row.players : row.admin;
            const std::string to = state == "menu" ? row.menu_to : state == "players" ? row.players_to : row.admin_to;
            const std::string where = row.what + " in " + state;
            EXPECT_EQ(p.g().flow().command_for(row.input), want) << where;
            EXPECT_EQ(p.input(row.input), want.has_value()) << where;
            EXPECT_EQ(p.g().fields().state, to) << where;
        }
    }
}

// Without players nothing is new on the menu but Ctrl+Alt+M, and the care
// worker's screen closes back to the menu.
TEST(PlayersFlowTable, WithoutPlayersOnlyCtrlAltMIsNew) {
    PlayersGame p({});
    ASSERT_EQ(p.g().fields().state, "menu");
    EXPECT_FALSE(p.g().flow().players_on());
    const TitleConstants k = title_constants_for({1440, 900});
    for (Input in : {Input{InputKind::PlayersKey}, Input{InputKind::TextInput}, Input{InputKind::Backspace}}) {
        EXPECT_FALSE(p.input(in));
        EXPECT_EQ(p.g().fields().state, "menu");
    }
    // Where the P button would be, a press starts the game as it always did.
    Input in{InputKind::PointerPress};
    in.x = menu_players_button(k).centerx();
    in.y = menu_players_button(k).centery();
    EXPECT_EQ(p.g().flow().command_for(in), std::optional<Command>(Command::Start));
    EXPECT_TRUE(p.input(ctrl_alt_m()));
    EXPECT_EQ(p.g().fields().state, "admin");
    EXPECT_TRUE(p.input(Input{InputKind::Escape}));
    EXPECT_EQ(p.g().fields().state, "menu");
    const FrameView v = p.g().frame_view();
    EXPECT_TRUE(v.greeting.empty());
    EXPECT_TRUE(v.players_button.empty());
}

// A double press on the picker chooses once: its second half does not start
// a game on the menu it opened. Later presses act.
TEST(PlayersPicker, DoublePressIsOneChoice) {
    for (InputKind kind : {InputKind::KeyPress, InputKind::PointerPress}) {
        PlayersGame p({"김영희"});
        Input first{kind};
        const Rect card = p.g().fields().picker.cards[0];
        first.x = card.centerx();
        first.y = card.centery();
        ASSERT_TRUE(p.input(first));
        ASSERT_EQ(p.g().fields().state, "menu");
        p.clock.advance(PRESS_BOUNCE_MS - 200);
        EXPECT_FALSE(p.g().handle_input(Input{InputKind::KeyPress}));
        EXPECT_EQ(p.g().fields().state, "menu");
        p.clock.advance(400);
        EXPECT_TRUE(p.g().handle_input(Input{InputKind::KeyPress}));
        EXPECT_EQ(p.g().fields().state, "playing");
    }
}

// Entries in dictionary order (code point order), the guest last; the menu
// greets the one chosen, and P goes back to the picker.
TEST(PlayersPicker, OrderGreetingAndP) {
    PlayersGame p({"하늘", "가람", "Zed", "나래"});
    EXPECT_EQ(p.g().flow().player_names(), (std::vector<std::string>{"Zed", "가람", "나래", "하늘", kGuest}));
    p.choose(2);
    FrameView v = p.g().frame_view();
    EXPECT_EQ(v.greeting, "나래 님, 어서 오세요.");
    EXPECT_EQ(v.players_button, "P: 사람 바꾸기");
    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    ASSERT_EQ(p.g().fields().state, "players");
    p.choose(4);
    v = p.g().frame_view();
    EXPECT_EQ(v.greeting, "손님, 어서 오세요.");
    EXPECT_FALSE(p.g().frame_view().players.has_value());
}

// 30 players and the guest at 1440 x 900: 8 on a page (2 columns, 4 rows),
// 4 pages; 다음 and 이전, Page Down and the arrows reach every entry; cards
// keep their places from page to page.
TEST(PlayersPicker, ThirtyPlayersArePaged) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("사람" + std::to_string(10 + i));
    PlayersGame p(names);
    const FlowState& s = p.g().fields();
    ASSERT_EQ(s.picker.per_page, 8);
    ASSERT_EQ(s.picker.pages, 4);
    for (int i = 8; i < 31; ++i) EXPECT_EQ(s.picker.cards[i], s.picker.cards[i % 8]) << i;
    // Cards as tall as the play screen's answer buttons, none past the screen.
    const PlayLayout play = layout_play(4, title_constants_for({1440, 900}), Game::title_settings());
    EXPECT_EQ(s.picker.cards[0].height, play.options[0].height);
    EXPECT_LE(s.picker.cards[7].bottom(), s.picker.next.y);
    FrameView v = p.g().frame_view();
    ASSERT_TRUE(v.players);
    EXPECT_EQ(v.players->cards.size(), 8u);
    EXPECT_TRUE(v.players->prev_label.empty());
    EXPECT_EQ(v.players->next_label, "다음");
    EXPECT_EQ(v.players->page_line, "1 / 4쪽");
    // 다음 three times: the last page holds the last 6 players and the guest.
    for (int page = 1; page < 4; ++page) ASSERT_TRUE(p.press_rect(s.picker.next));
    v = p.g().frame_view();
    EXPECT_EQ(s.players_page, 3);
    EXPECT_EQ(v.players->cards.size(), 7u);
    EXPECT_EQ(v.players->cards.back().name, kGuest);
    EXPECT_TRUE(v.players->next_label.empty());
    EXPECT_EQ(v.players->page_line, "4 / 4쪽");
    // Page Up goes back one page; a wheel past the first page does nothing.
    Input up{InputKind::ScrollLines};
    up.amount = -8;
    ASSERT_TRUE(p.input(up));
    EXPECT_EQ(s.players_page, 2);
    ASSERT_TRUE(p.input(up));
    ASSERT_TRUE(p.input(up));
    EXPECT_FALSE(p.input(up));
    EXPECT_EQ(s.players_page, 0);
    // The arrows: down the left column to 다음, Return turns the page, and
    // the focus stays on 다음.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(p.key(InputKind::Arrow, SDLK_DOWN));
    ASSERT_EQ(p.g().flow().picker_targets()[s.keyboard_focus_index].second, -2);
    ASSERT_TRUE(p.key(InputKind::KeyPress, SDLK_RETURN));
    EXPECT_EQ(s.players_page, 1);
    ASSERT_EQ(p.g().flow().picker_targets()[s.keyboard_focus_index].second, -2);
    // Choosing the first card of page 2 chooses the ninth name.
    ASSERT_TRUE(p.press_rect(s.picker.cards[8]));
    EXPECT_EQ(p.g().frame_view().greeting, names[8] + " 님, 어서 오세요.");
}

// The screen sizes the program opens at: every card and both page buttons
// inside the screen, clear of the heading and the hint.
TEST(PlayersPicker, LayoutFitsEveryScreenSize) {
    for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}, ScreenSize{820, 1180}, ScreenSize{1024, 600}}) {
        const TitleConstants k = title_constants_for(size);
        const PickerLayout l = layout_picker(31, k);
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        EXPECT_GE(l.per_page, 1) << where;
        EXPECT_EQ(l.pages, (31 + l.per_page - 1) / l.per_page) << where;
        for (const Rect& r : l.cards) {
            EXPECT_GE(r.x, 0) << where;
            EXPECT_LE(r.right(), size.width) << where;
            EXPECT_GT(r.y, picker_note_y(k)) << where;
            EXPECT_LT(r.bottom(), l.prev.y) << where;
        }
        EXPECT_LT(l.next.bottom(), picker_hint_y(k) - 10) << where;
        EXPECT_GE(l.cards[0].height, 120) << where;
    }
}

// Ten minutes untouched on the menu: back to the picker. Not a moment
// before, not without players, and never out of a game, the records or the
// guide.
TEST(PlayersIdle, TenMinutesOnTheMenuGoBackToThePicker) {
    struct Case {
        std::vector<std::string> names;
        std::string where;  // the state left standing
        std::string after;  // the state after ten minutes
    };
    const std::vector<Case> cases = {
        {{"김영희"}, "menu", "players"},   {{}, "menu", "menu"},        {{"김영희"}, "playing", "playing"},
        {{"김영희"}, "records", "records"}, {{"김영희"}, "license", "license"},
    };
    for (const Case& c : cases) {
        PlayersGame p(c.names);
        if (!c.names.empty()) p.choose(0);
        if (c.where == "playing") {
            ASSERT_TRUE(p.key(InputKind::KeyPress));
        }
        if (c.where == "records") {
            ASSERT_TRUE(p.key(InputKind::RecordsKey));
        }
        if (c.where == "license") {
            ASSERT_TRUE(p.key(InputKind::GuideKey));
        }
        ASSERT_EQ(p.g().fields().state, c.where);
        p.g().update();
        p.clock.advance(MENU_IDLE_MS - 1);
        p.g().update();
        EXPECT_EQ(p.g().fields().state, c.where) << c.where;
        p.clock.advance(1);
        p.g().update();
        EXPECT_EQ(p.g().fields().state, c.after) << c.where;
        EXPECT_EQ(p.h->rows().size(), 0u) << c.where;
    }
    // Any input on the menu starts the ten minutes again.
    PlayersGame p({"김영희"});
    p.choose(0);
    p.clock.advance(MENU_IDLE_MS - 1000);
    p.g().update();
    EXPECT_FALSE(p.g().handle_input(Input{InputKind::Arrow, 0, 0, SDLK_LEFT}));
    p.clock.advance(2000);
    p.g().update();
    EXPECT_EQ(p.g().fields().state, "menu");
    p.clock.advance(MENU_IDLE_MS);
    p.g().update();
    EXPECT_EQ(p.g().fields().state, "players");
}

// Each player's games go to their own files, the guest's to the device's;
// P between them, and the same player stays after a game.
TEST(PlayersFiles, EachPlayersRowsInTheirOwnFiles) {
    PlayersGame p({"김영희", "박철수"});
    const std::string key = antonym_key();
    p.choose(0);  // 김영희
    play_one_answer_and_leave(p);
    play_one_answer_and_leave(p);
    EXPECT_EQ(p.g().frame_view().greeting, "김영희 님, 어서 오세요.");
    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    p.choose(1);  // 박철수
    play_one_answer_and_leave(p);
    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    p.choose(2);  // the guest
    play_one_answer_and_leave(p);
    EXPECT_EQ(data_rows(p.player_file(p.ids[0], key)), 2u);
    EXPECT_EQ(data_rows(p.player_file(p.ids[1], key)), 1u);
    EXPECT_EQ(data_rows(p.device_file(key)), 1u);
    // The same header and columns as the device's file.
    EXPECT_EQ(csv_records(p.player_file(p.ids[0], key)).front(), csv_records(p.device_file(key)).front());
    EXPECT_EQ(split_commas(csv_records(p.player_file(p.ids[1], key)).back())[1], "stopped");
    // No player's row in the fallback folder, no name in any path.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(p.h->log_dir)) {
        const std::string path = entry.path().u8string();
        EXPECT_EQ(path.find("김영희"), std::string::npos) << path;
        EXPECT_EQ(path.find("박철수"), std::string::npos) << path;
    }
    // The records read the player's own rows, under their name.
    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    p.choose(0);
    ASSERT_TRUE(p.key(InputKind::RecordsKey));
    EXPECT_EQ(p.g().fields().records.sessions, 2);
    EXPECT_EQ(p.g().frame_view().records_heading, "김영희 님의 기록");
    ASSERT_TRUE(p.key(InputKind::Escape));
    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    p.choose(2);
    ASSERT_TRUE(p.key(InputKind::RecordsKey));
    EXPECT_EQ(p.g().fields().records.sessions, 1);
    EXPECT_TRUE(p.g().frame_view().records_heading.empty());
}

// The title and reading aloud are each player's own: chosen by one, kept
// in players/<id>/larnivo_settings.txt, back when they are chosen again;
// the guest has the device's.
TEST(PlayersFiles, TitleAndReadingAloudArePerPlayer) {
    PlayersGame p({"김영희", "박철수"});
    // As the program's entry remembers a title (make_game_of_titles).
    p.g().set_title_memory([&p](const std::string& id) {
        std::filesystem::create_directories(p.g().settings_file().parent_path());
        DeviceSettings(p.g().settings_file()).set("title", id);
    });
    p.choose(0);
    ASSERT_TRUE(p.key(InputKind::TitlesKey));
    ASSERT_TRUE(p.key(InputKind::Arrow, SDLK_DOWN));
    ASSERT_TRUE(p.key(InputKind::KeyPress));
    ASSERT_EQ(p.g().title_id(), kTestTitleId);
    ASSERT_TRUE(p.key(InputKind::SpeechKey));
    ASSERT_TRUE(p.g().read_aloud().on());
    const std::filesystem::path own = p.h->log_dir / PLAYERS_FOLDER / p.ids[0] / DEVICE_SETTINGS_FILE;
    EXPECT_EQ(DeviceSettings(own).get("title"), std::optional<std::string>(kTestTitleId));
    EXPECT_EQ(DeviceSettings(own).get("speech"), std::optional<std::string>("on"));
    // A game of the tests' title goes to 김영희's file of that title.
    play_one_answer_and_leave(p);
    EXPECT_EQ(data_rows(p.player_file(p.ids[0], kTestTitleKey)), 1u);

    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    p.choose(1);  // 박철수: nothing chosen yet, the first title and reading off
    EXPECT_EQ(p.g().title_id(), "antonym");
    EXPECT_FALSE(p.g().read_aloud().on());
    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    p.choose(2);  // the guest: the device's file holds nothing of 김영희's
    EXPECT_EQ(p.g().title_id(), "antonym");
    EXPECT_FALSE(p.g().read_aloud().on());
    EXPECT_FALSE(DeviceSettings(p.h->log_dir / DEVICE_SETTINGS_FILE).get("speech").has_value());
    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    p.choose(0);
    EXPECT_EQ(p.g().title_id(), kTestTitleId);
    EXPECT_TRUE(p.g().read_aloud().on());
    EXPECT_EQ(p.g().session_log().log_path(), p.player_file(p.ids[0], kTestTitleKey).u8string());
}

// The care worker's screen from the menu and from the picker; on closing,
// the picker when players are set up, else the menu; the one playing, when
// removed meanwhile, is nobody after.
TEST(PlayersAdmin, OpensFromMenuAndPickerAndClosesToThePickerOrMenu) {
    PlayersGame p({"김영희", "박철수"});
    ASSERT_TRUE(p.input(ctrl_alt_m()));
    EXPECT_EQ(p.g().fields().state, "admin");
    ASSERT_TRUE(p.g().frame_view().admin.has_value());
    ASSERT_TRUE(p.key(InputKind::Escape));
    EXPECT_EQ(p.g().fields().state, "players");
    p.choose(0);
    ASSERT_TRUE(p.input(ctrl_alt_m()));
    ASSERT_TRUE(p.roster->remove(p.ids[0]).ok());
    ASSERT_TRUE(p.key(InputKind::Escape));
    EXPECT_EQ(p.g().fields().state, "players");
    EXPECT_EQ(p.g().flow().player_names(), (std::vector<std::string>{"박철수", kGuest}));
    EXPECT_FALSE(p.g().player_chosen());
    EXPECT_EQ(p.g().session_log().log_path(), p.device_file(antonym_key()).u8string());
    // The last one removed: the menu as without players.
    p.choose(0);
    ASSERT_TRUE(p.key(InputKind::PlayersKey));
    ASSERT_TRUE(p.input(ctrl_alt_m()));
    ASSERT_TRUE(p.roster->remove(p.ids[1]).ok());
    ASSERT_TRUE(p.key(InputKind::Escape));
    EXPECT_EQ(p.g().fields().state, "menu");
    EXPECT_FALSE(p.g().flow().players_on());
    EXPECT_TRUE(p.g().frame_view().greeting.empty());
    EXPECT_EQ(p.g().session_log().log_path(), p.device_file(antonym_key()).u8string());
}

// A damaged players.csv: the players read are shown, with the note.
TEST(PlayersPicker, DamagedListShowsTheNote) {
    HeadlessGame h;
    h.game->set_titles(titles_with_test_title(), 0);
    std::filesystem::create_directories(h.log_dir);
    {
        std::ofstream out(h.log_dir / PLAYERS_FILE, std::ios::binary);
        out << "id,name,created_at\r\nab12cd34,김영희,2026-01-05T10:00:00\r\nnot a line\r\n";
    }
    h.game->set_roster(std::make_unique<PlayerRoster>(h.log_dir));
    ASSERT_EQ(h.game->fields().state, "players");
    const FrameView v = h.game->frame_view();
    ASSERT_TRUE(v.players);
    EXPECT_EQ(v.players->note, "사람 목록의 일부를 읽지 못했습니다. 읽은 사람만 보여 드립니다.");
    ASSERT_EQ(v.players->cards.size(), 2u);
    EXPECT_EQ(v.players->cards[0].name, "김영희");
}

// The keys and text of the players' screens, as the translator gives them
// to the flow: a table of SDL events and the inputs they make.
TEST(PlayersInput, TranslatorGivesTheNewInputs) {
    auto key_event = [](SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.state = SDL_PRESSED;
        return e;
    };
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "김");
    SDL_Event composing{};
    composing.type = SDL_TEXTEDITING;
    std::snprintf(composing.edit.text, sizeof composing.edit.text, "%s", "기");
    struct Case {
        std::string what;
        SDL_Event event;
        bool text_input_on;
        std::optional<InputKind> kind;
        std::string text;
        SDL_Keycode key;
    };
    const std::vector<Case> cases = {
        {"Ctrl+Alt+M", key_event(SDLK_m, KMOD_LCTRL | KMOD_LALT), false, InputKind::AdminKeys, "", 0},
        {"Ctrl+Alt+M (right keys)", key_event(SDLK_m, KMOD_RCTRL | KMOD_RALT), false, InputKind::AdminKeys, "", 0},
        {"M alone", key_event(SDLK_m, KMOD_NONE), false, std::nullopt, "", 0},
        {"Ctrl+M", key_event(SDLK_m, KMOD_LCTRL), false, std::nullopt, "", 0},
        {"P", key_event(SDLK_p, KMOD_NONE), false, InputKind::PlayersKey, "", 0},
        {"Backspace", key_event(SDLK_BACKSPACE, KMOD_NONE), true, InputKind::Backspace, "", 0},
        {"Space keeps its key", key_event(SDLK_SPACE, KMOD_NONE), false, InputKind::KeyPress, "", SDLK_SPACE},
        {"Return keeps its key", key_event(SDLK_RETURN, KMOD_NONE), false, InputKind::KeyPress, "", SDLK_RETURN},
        {"Tab", key_event(SDLK_TAB, KMOD_NONE), false, InputKind::Arrow, "", SDLK_TAB},
        {"7 without text input", key_event(SDLK_7, KMOD_NONE), false, InputKind::TextInput, "7", 0},
        {"keypad 0 without text input", key_event(SDLK_KP_0, KMOD_NONE), false, InputKind::TextInput, "0", 0},
        {"keypad 9 without text input", key_event(SDLK_KP_9, KMOD_NONE), false, InputKind::TextInput, "9", 0},
        {"7 while text input is on (it comes as text)", key_event(SDLK_7, KMOD_NONE), true, std::nullopt, "", 0},
        {"committed text", typed, true, InputKind::TextInput, "김", 0},
        {"composition", composing, true, InputKind::TextEditing, "기", 0},
    };
    HeadlessGame h;  // SDL's video started
    for (const Case& c : cases) {
        if (c.text_input_on) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        EventTranslator t;
        const TranslatedEvent out = t.translate(c.event, h.game->screen(), false, 24);
        ASSERT_EQ(out.input.has_value(), c.kind.has_value()) << c.what;
        if (!c.kind) continue;
        EXPECT_EQ(out.input->kind, *c.kind) << c.what;
        EXPECT_EQ(out.input->text, c.text) << c.what;
        if (c.key) {
            EXPECT_EQ(out.input->key, c.key) << c.what;
        }
    }
    SDL_StopTextInput();
}

// SDL's text input is off from the start, on only while the care worker's
// screen takes a name, and off again after.
TEST(PlayersInput, TextInputOnlyWhileANameIsTyped) {
    SDL_StartTextInput();  // as SDL leaves it when its video starts on a desktop
    PlayersGame p({});
    EXPECT_FALSE(SDL_IsTextInputActive());
    ASSERT_TRUE(p.input(ctrl_alt_m()));
    EXPECT_FALSE(SDL_IsTextInputActive());
    ASSERT_TRUE(p.key(InputKind::KeyPress, SDLK_RETURN));  // 사람 더하기
    ASSERT_EQ(p.g().admin_screen()->page(), AdminPage::NameEntry);
    EXPECT_TRUE(SDL_IsTextInputActive());
    Input typed{InputKind::TextInput};
    typed.text = "김영희";
    ASSERT_TRUE(p.input(typed));
    ASSERT_TRUE(p.key(InputKind::KeyPress, SDLK_RETURN));
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(p.roster->players().size(), 1u);
    ASSERT_TRUE(p.key(InputKind::Escape));
    EXPECT_EQ(p.g().fields().state, "players");
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// On the care worker's screen a press that opens another page is one
// action: its second half, within the bounce time, does not act on the new
// page; presses that stay on the page (the code's digits) all count.
TEST(PlayersAdmin, BounceRuleOnTheCareWorkersScreen) {
    PlayersGame p({"김영희"});
    ASSERT_TRUE(p.input(ctrl_alt_m()));
    ASSERT_EQ(p.g().admin_screen()->page(), AdminPage::Main);
    // 사람 더하기 by a press on it: the name box; a second press at once is
    // not a confirmation of an empty name.
    Rect add;
    for (const AdminTarget& t : p.g().admin_screen()->view().targets)
        if (t.label == "사람 더하기") add = t.rect;
    ASSERT_GT(add.width, 0);
    ASSERT_TRUE(p.press_rect(add));
    ASSERT_EQ(p.g().admin_screen()->page(), AdminPage::NameEntry);
    p.clock.advance(100);
    EXPECT_FALSE(p.g().handle_input(Input{InputKind::KeyPress, 0, 0, SDLK_RETURN}));
    EXPECT_TRUE(p.g().admin_screen()->view().message.empty());
    ASSERT_TRUE(p.key(InputKind::Escape));
    ASSERT_EQ(p.g().admin_screen()->page(), AdminPage::Main);
    // The code's page: four digits pressed 100 ms apart all count.
    Rect code;
    for (const AdminTarget& t : p.g().admin_screen()->view().targets)
        if (t.label == "암호 정하기") code = t.rect;
    ASSERT_TRUE(p.press_rect(code));
    ASSERT_EQ(p.g().admin_screen()->page(), AdminPage::CodeSet);
    p.clock.advance(PRESS_BOUNCE_MS);
    std::vector<Rect> digits(10);
    for (const AdminTarget& t : p.g().admin_screen()->view().targets)
        if (t.kind == AdminTarget::Kind::Digit && t.label.size() == 1 && t.label[0] >= '0' && t.label[0] <= '9')
            digits[static_cast<std::size_t>(t.label[0] - '0')] = t.rect;
    for (int d : {1, 2, 3}) {
        Input in{InputKind::PointerPress};
        in.x = digits[static_cast<std::size_t>(d)].centerx();
        in.y = digits[static_cast<std::size_t>(d)].centery();
        p.clock.advance(100);
        EXPECT_TRUE(p.g().handle_input(in)) << d;
    }
    EXPECT_EQ(p.g().admin_screen()->view().digits, 3);
}

// Ctrl+Alt+M and P act only on the menu and the picker: a game, the guide,
// the records and the chooser are never cut short.
TEST(PlayersAdmin, CtrlAltMAndPDoNothingElsewhere) {
    const std::vector<std::pair<std::string, InputKind>> elsewhere = {
        {"playing", InputKind::KeyPress}, {"license", InputKind::GuideKey},
        {"records", InputKind::RecordsKey}, {"titles", InputKind::TitlesKey}};
    for (const auto& [state, way] : elsewhere) {
        PlayersGame p({"김영희"});
        p.choose(0);
        ASSERT_TRUE(p.key(way));
        ASSERT_EQ(p.g().fields().state, state);
        EXPECT_FALSE(p.input(ctrl_alt_m())) << state;
        EXPECT_FALSE(p.key(InputKind::PlayersKey)) << state;
        EXPECT_EQ(p.g().fields().state, state);
    }
}
