// GameFlow: the game's states and counters, and the one table of what each
// player input does in each state.
//
// Every input source is first put into the words of the table: a key, a
// mouse or finger press, the wheel, the window's close button and the
// browser page's buttons each become an `Input`. `command_for` (game_flow.cpp)
// reads the table and gives the `Command` that the input stands for in the
// current state, or nothing; `apply` carries the command out. Where two
// sources lead to the same command but must act differently, the table says
// so in its notes (the page's "start" also clears the screen fields, its
// "menu" also resets the guide's scroll).
//
// The state and the counters change only through this class. Screens, the
// browser page and tests read them through `view()`.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../shared/records_model.h"
#include "../shared/rect.h"
#include "../shared/shared_session_logger.h"
#include "layout.h"
#include "title_contract.h"

namespace larnivo {

namespace GAME_STATES {
inline const std::string MENU = "menu";
inline const std::string PLAYING = "playing";
inline const std::string FEEDBACK = "feedback";
inline const std::string LEVEL_COMPLETE = "level_complete";
inline const std::string GAME_COMPLETE = "game_complete";
inline const std::string LICENSE = "license";
inline const std::string RECORDS = "records";
inline const std::string TITLES = "titles";  // the chooser of the title to play
inline const std::string PLAYERS = "players";  // "누가 하시나요?": choosing who plays
inline const std::string ADMIN = "admin";      // the care worker's screen (AdminScreen), with its code question
}  // namespace GAME_STATES

// What the player did, in the words of the flow table.
enum class InputKind {
    KeyPress,      // Space or Return
    PointerPress,  // a left click or a tap, at a screen position
    Escape,        // the Escape key
    Arrow,         // an arrow key; `key` names it
    GuideKey,      // the I key
    RecordsKey,    // the R key
    ScrollLines,   // wheel, Up/Down or Page Up/Page Down on the guide, a finger drag; `amount` lines, + = further down
    Close,         // the window's close button, or the end of the program
    PageStart,     // the page's 시작하기 button
    PageNext,      // the page's 다음 단계 button
    PageMenu,      // the page's 메인으로 button
    PageChoose,    // an answer button on the page (a screen reader's press); `option` names it
    TitlesKey,     // the G key: the chooser of the title to play
    PageTitle,     // the page's chooser chose the title `title` names
    SpeechKey,     // the S key: reading aloud on or off on the menu, 다시 듣기 in play
    PageSpeechOn,      // the page's 읽어 주기 switch turned on
    PageSpeechOff,     // ... and off
    PageSpeechRepeat,  // the page's 다시 듣기 button
    AdminKeys,     // Ctrl+Alt+M: the care worker's screen
    PlayersKey,    // the P key: 사람 바꾸기, back to choosing who plays
    TextInput,     // text typed and committed (SDL_TEXTINPUT, an IME's finished syllables); `text` holds it
    TextEditing,   // an IME's composition in progress (SDL_TEXTEDITING); `text` holds it, empty when it ends
    Backspace,     // the Backspace key
};

struct Input {
    InputKind kind = InputKind::KeyPress;
    int x = 0, y = 0;       // PointerPress: screen position
    SDL_Keycode key = 0;    // Arrow
    int amount = 0;         // ScrollLines
    int option = -1;        // PageChoose
    std::string title{};    // PageTitle: the title's id
    std::string text{};     // TextInput, TextEditing: UTF-8
    std::uint64_t time_ms = 0;  // when it arrived, on the game's clock
};

// Presses: the inputs a player makes to act (Space, Return, a click, a tap,
// the page's buttons), which the bounce rule below applies to.
bool is_press(InputKind kind);

// One intention, one action. A press that comes this soon after a press
// that changed the screen (the menu to play, a level to the next, a dialog
// closing) is taken as part of that press and ignored. A double click is
// typically under half a second (Windows' default limit is 500 ms), and
// older hands are slower, so the window is a little longer; a deliberate
// press on the new screen comes later still, since the player first reads
// what it shows. The page's own press rule waits the same time: the build
// hands this constant to the page by its name.
inline constexpr std::uint64_t PRESS_BOUNCE_MS = 700;

// What an input does, once the table has chosen it for the current state.
enum class Command {
    Start,      // a new game from level 1
    Choose,     // answer with the option `option`
    MoveFocus,  // the focus ring to the neighbour in the arrow's direction
    NextLevel,  // from the level-complete screen into the next level
    Menu,       // back to the first screen
    Guide,      // the guide page
    Records,    // the records of past sessions, read afresh
    Scroll,     // the guide page by `amount` lines
    Quit,       // the open session recorded as stopped; the loop ends
    Titles,       // the chooser of the title to play
    ChooseTitle,  // the title `option` becomes the current one; the menu shows it
    // Reading aloud: the controller's ReadAloud carries these out; the flow's
    // state and counters stay as they are.
    SpeechToggle,  // reading aloud on when off, off when on
    SpeechOn,
    SpeechOff,
    SpeechRepeat,  // the question and its answers again
    // Players on a shared device (only when some are set up, and the care
    // worker's screen always on the desktop):
    Players,       // "누가 하시나요?": the picker of who plays
    ChoosePlayer,  // the picker's entry `option` plays from now on; the menu greets them
    PlayersPage,   // the picker's page before (`option` -1) or after (+1)
    Admin,         // the care worker's screen opens
    AdminInput,    // the input goes to the care worker's screen
};

// What the care worker's screen did with one input (the controller's
// AdminScreen): whether it is still open, and whether its screen changed so
// that the second half of a double press must not act on the new one.
struct AdminStep {
    bool open = true;
    bool changed = false;
};

// The controller's side of the care worker's screen.
struct AdminHooks {
    std::function<void()> open;
    std::function<AdminStep(const Input&)> handle;
    // After it closed: the controller hands the flow the players as they are
    // now (set_players) before the flow leaves the screen.
    std::function<void()> closed;
};

// How long the menu may stand untouched before the picker comes back, when
// players are set up: the next person finds "누가 하시나요?", not the last
// player's menu.
inline constexpr std::uint64_t MENU_IDLE_MS = 10ull * 60 * 1000;

// The flow's state as screens, the page and tests read it.
struct FlowState {
    std::string state = GAME_STATES::MENU;
    int feedback_timer = 0;  // frames the answer message still shows
    std::string feedback_text;
    Color feedback_color;
    int keyboard_focus_index = 0;
    std::vector<std::string> summary_lines;  // the level's score line, once a level is done
    int license_scroll_offset = 0;           // lines, 0 .. the guide's line count
    int total_score = 0;                     // right answers in this game
    int total_trials = 0;                    // answers in this game
    bool session_active = false;
    PlayLayout layout;  // board, prompt and answer buttons of the current question
    std::vector<Rect> title_cards;  // TITLES: the chooser's cards, in list order
    PickerLayout picker;   // PLAYERS: every entry's card (on its page), 이전 and 다음
    int players_page = 0;  // PLAYERS: the page shown
    RecordsModel records;  // what the records screen shows, read when it opened
};

// Reads the records of past sessions for the records screen.
using RecordsLoader = std::function<RecordsModel()>;

class GameFlow {
public:
    // Keeps the references; the flow is owned with them by the controller.
    GameFlow(const TitleSettings& settings, const TitleConstants& constants, LevelSource& levels,
             const TextSource& texts, SessionLogger& log, RecordsLoader load_records = {});

    const FlowState& view() const { return s_; }
    const LevelSource& levels() const { return levels_; }

    // The command the input stands for in the current state, or nothing.
    std::optional<Command> command_for(const Input& input) const;
    // Looks the input up in the table and carries out its command. Gives
    // whether a command was carried out. Close always gives Quit; a press
    // within the bounce time of a press that changed the screen gives
    // nothing.
    bool handle(const Input& input);
    // One frame of the answer message's countdown; the next question, the
    // level-complete or the game-complete screen follows when it runs out.
    void tick();
    // An open session recorded as "stopped"; nothing when none is open.
    void finish_open_session();

    // Straight into a level, for tests and the screenshot tool: opens a
    // session when none is open and shows the level's first question.
    void start_level(int level_index);

    // The titles the player may choose among: their ids in list order, the
    // current one's position, whether the chooser is this program's screen (the
    // browser's page has a chooser of its own and only sends its choice),
    // and the controller's step that makes a title the current one. With
    // fewer than two titles there is nothing to choose.
    void set_titles(std::vector<std::string> ids, int current, bool chooser_on_screen,
                    std::function<void(int)> switch_title);
    int title_count() const { return std::max(1, static_cast<int>(title_ids_.size())); }
    int current_title() const { return current_title_; }
    // Whether the menu shows its button to the chooser.
    bool title_button_shown() const { return chooser_on_screen_ && title_ids_.size() > 1; }

    // The picker's entries in their order (the players, then the guest),
    // whether the list of players was read only in part, and the
    // controller's step that makes entry `index` the one who plays. No
    // entries: nobody is set up, and everything is as without players.
    void set_players(std::vector<std::string> names, bool damaged, std::function<void(int)> choose_player);
    bool players_on() const { return !player_names_.empty(); }
    const std::vector<std::string>& player_names() const { return player_names_; }
    bool players_damaged() const { return players_damaged_; }
    // Straight to the picker (the start of a run with players set up).
    void show_players();
    // The picker's focus targets on its page: the page's cards, then 이전
    // and 다음 where they are shown: entry index, or below 0 for 이전 (-1)
    // and 다음 (-2).
    std::vector<std::pair<Rect, int>> picker_targets() const;
    // The care worker's screen; without hooks Ctrl+Alt+M does nothing.
    void set_admin(AdminHooks hooks) { admin_ = std::move(hooks); }
    // The menu's idle clock: with players set up, the menu left untouched
    // for MENU_IDLE_MS goes back to the picker. Called every frame with the
    // game's milliseconds.
    void idle_check(std::uint64_t now_ms);

private:
    struct Chosen {
        Command command;
        int option = -1;  // Choose
        int lines = 0;    // Scroll
    };
    std::optional<Chosen> choose(const Input& input) const;
    void carry_out(const Chosen& chosen, const Input& input);

    void start_game(bool clear_screen_fields);
    void prepare_trial();
    void answer(int option_index);
    void after_feedback();
    void next_level();
    void to_menu(const Input& input);
    void scroll(int lines);
    void open_titles();
    void choose_title(int index);
    void ensure_session_started();
    void open_players();
    void choose_player(int index);
    void turn_players_page(int delta);
    void close_admin();
    void clear_screen_fields_for_menu();
    std::string level_score_line(int score, int total) const;

    const TitleSettings& settings_;
    const TitleConstants& constants_;
    LevelSource& levels_;
    const TextSource& texts_;
    SessionLogger& log_;
    RecordsLoader load_records_;
    int guide_lines_ = 0;
    std::vector<std::string> title_ids_;
    int current_title_ = 0;
    bool chooser_on_screen_ = false;
    std::function<void(int)> switch_title_;
    std::optional<std::uint64_t> screen_changed_ms_;  // by the last press that changed the screen
    std::vector<std::string> player_names_;
    bool players_damaged_ = false;
    std::function<void(int)> choose_player_;
    AdminHooks admin_;
    std::optional<std::uint64_t> idle_since_ms_;  // the last input, or when the menu last was not showing
    FlowState s_;
};

}  // namespace larnivo
