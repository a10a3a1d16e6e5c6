// AdminScreen: the care worker's screen ("관리 화면") on the desktop, a small
// state machine of its own that the game flow hands every input to while
// its state is ADMIN. It adds, renames and removes players (PlayerRoster),
// asks for and sets the optional 4-digit code (kept only as a hash made by
// shared/code_hash), shows "모두의 기록" (shared/players_overview) with one
// player's chart, and writes the merged file ("모두 내보내기").
//
// Names are typed with the system's input method: while `wants_text_input()`
// the controller keeps SDL's text input on, and TextEditing / TextInput /
// Backspace inputs build the name; the composition shows as it is typed.
//
// What the screen expects of the inputs it is handed:
//   - KeyPress: Space or Return. While a name is typed, a KeyPress whose
//     `key` is SDLK_SPACE is ignored (the space arrives as TextInput); any
//     other KeyPress there confirms the name (or presses 취소 when it has
//     the focus). Elsewhere it chooses what has the focus.
//   - Arrow: the arrows move the focus between the targets on the screen
//     (keyboard_nav's rule); an Arrow whose `key` is SDLK_TAB moves it to
//     the next target in order, round to the first.
//   - TextInput: the committed text; on the code pages only its ASCII digits
//     count (number keys are handed in as TextInput "0".."9").
//   - PointerPress at a screen position: the target under it is chosen.
//   - Escape: back one step (closes from Main and from CodeAsk).
//
// Everything on screen is in `view()`, an AdminView with every text already
// filled in and every target's rectangle; `draw_admin` (admin_draw.h) draws
// it onto a UIRenderer's surface.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../shared/local_clock.h"
#include "../shared/players.h"
#include "../shared/players_overview.h"
#include "../shared/records_model.h"
#include "../shared/rect.h"
#include "game_flow.h"
#include "title_contract.h"

namespace larnivo {

// What the care worker's screen works on; the controller fills it in.
struct AdminContext {
    PlayerRoster* roster = nullptr;
    // The code's stored hash, if one is set; saving "" removes the code.
    // Save gives false when it could not be written (nothing changed).
    std::function<std::optional<std::string>()> load_code_hash;
    std::function<bool(const std::string&)> save_code_hash;
    // The titles, for the overview's choice of title: ids and names, and the
    // current one's position.
    std::vector<std::string> title_ids;
    std::vector<std::string> title_names;
    int current_title = 0;
    // Everyone's rows of one title (by id), the guest last under its word.
    std::function<std::vector<PlayerRows>(const std::string& title_id)> load_rows;
    // Writes the merged file of every title and player; gives its path, or
    // nothing when it could not be written.
    std::function<std::optional<std::string>()> export_all;
    LocalClock clock = local_now;
};

enum class AdminPage {
    CodeAsk,     // the code, before the screen opens
    Main,        // the players and the six actions
    NameEntry,   // a name typed (add or rename)
    ConfirmRemove,
    CodeSet,     // a new code, twice
    Overview,    // "모두의 기록"
    PlayerChart  // one player's records, chosen in the overview
};

// One thing on the screen that can be pressed or take the focus: a
// player's line, a row of the overview, a button, a title's tab.
struct AdminTarget {
    enum class Kind {
        Player,     // Main: a player's line of the list
        Row,        // Overview: a player's row of the table
        Button,     // an action
        Tab,        // Overview: a title's name
        Digit       // the code pages' keypad: a digit or 하나 지우기
    };
    Kind kind = Kind::Button;
    // What it does: an action's name ("add", "rename", "remove", "overview",
    // "code", "close", "ok", "cancel", "clear", "delete", "export", "back",
    // "prev", "next"), "player:<id>", "row:<n>", "tab:<n>" or "digit:<d>".
    std::string id;
    std::string label;
    Rect rect;
    bool selected = false;  // the chosen player (Main), the shown title (Tab)

    auto tie() const { return std::tie(kind, id, label, rect, selected); }
    bool operator==(const AdminTarget& o) const { return tie() == o.tie(); }
    bool operator!=(const AdminTarget& o) const { return !(*this == o); }
};

// A row of the overview's table, its cells as shown.
struct AdminRowView {
    std::string name;
    std::string this_week;
    std::string last_week;
    std::string recent;
    std::string last_played;
    std::vector<int> trend;  // percent right, oldest first; -1: a game without answers (a gap)

    auto tie() const { return std::tie(name, this_week, last_week, recent, last_played, trend); }
    bool operator==(const AdminRowView& o) const { return tie() == o.tie(); }
    bool operator!=(const AdminRowView& o) const { return !(*this == o); }
};

// Everything one frame of the care worker's screen shows.
struct AdminView {
    AdminPage page = AdminPage::Main;
    std::string heading;
    int heading_y = 0;               // the heading's centre
    std::vector<std::string> lines;  // the prompt or question under the heading
    int lines_top = 0;               // where they start
    std::string hint;                // the bottom line
    std::string message;             // the result of the last action, or a refusal
    bool message_is_error = false;
    Rect message_box;                // where the message stands (two lines of the small type at the
                                     // bottom, in the hint's place: the hint shows when there is none)
    Rect list_area;                  // Main: the players' list, its pager at the bottom
    std::string empty_note;          // Main without players, Overview without rows
    std::string page_label;          // "1 / 3쪽" when the list or table is paged, else empty
    Rect page_label_box;             // where it stands, between 이전 and 다음
    std::vector<AdminTarget> targets;  // in focus order
    int focus = -1;                    // index into targets; -1: none
    // NameEntry: the committed text, the input method's composition after
    // it (underlined), and the box they stand in.
    std::string text;
    std::string composition;
    Rect text_box;
    // CodeAsk, CodeSet: the four boxes and how many digits are in.
    std::vector<Rect> digit_boxes;
    int digits = 0;
    // Overview: the column heads (standing from `table_top` down to the
    // first row) and the rows shown; the targets of kind Row hold their
    // rectangles, in this order. The drawing gives the columns their widths.
    std::vector<std::string> columns;
    std::vector<AdminRowView> rows;
    int table_top = 0;
    bool table_two_lines = false;  // each row on two lines: name and weeks, then share, day and trend
    // PlayerChart: the player's records.
    std::optional<RecordsModel> chart;

    auto tie() const {
        return std::tie(page, heading, heading_y, lines, lines_top, hint, message, message_is_error, message_box,
                        list_area, empty_note, page_label, page_label_box, targets, focus, text, composition, text_box,
                        digit_boxes, digits, columns, rows, table_top, table_two_lines, chart);
    }
    bool operator==(const AdminView& o) const { return tie() == o.tie(); }
    bool operator!=(const AdminView& o) const { return !(*this == o); }
};

class AdminScreen {
public:
    using Page = AdminPage;

    AdminScreen(AdminContext context, const TitleConstants& constants, const TextSource& texts);

    // Opens at CodeAsk when a code is set, else at Main.
    void open();
    // Takes one input of the flow (already past the flow's bounce rule).
    // Gives false once the screen closed (닫기, or Escape on Main/CodeAsk).
    bool handle(const Input& input);
    bool is_open() const { return open_; }
    Page page() const { return page_; }
    // Whether SDL's text input (and the IME) should be on.
    bool wants_text_input() const { return open_ && page_ == Page::NameEntry; }
    // Where the name is typed, for SDL_SetTextInputRect (the IME's window).
    Rect text_input_rect() const;

    // What the screen shows now.
    AdminView view() const;

private:
    std::string text(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values = {}) const;
    bool has_code() const;
    const std::vector<Player>& players() const;
    void go(Page page);
    void say(const std::string& message, bool error);
    void show_pending_note();
    void to_main();
    void back();
    bool handle_common(const Input& input);
    void handle_name(const Input& input);
    void handle_code(const Input& input);
    void activate(const AdminTarget& target);
    void confirm_name();
    void remove_chosen();
    void add_digit(char digit);
    void open_overview();
    void show_title(int index);
    void open_chart(int index);
    std::string date_text(const std::optional<LocalDate>& date) const;
    std::string week_text(const WeekSummary& week) const;

    // The targets of the page shown, in focus order, and where things stand.
    std::vector<AdminTarget> targets() const;
    int default_focus() const;
    int index_of(const std::string& id) const;
    int heading_y() const;
    int content_top() const;
    int message_top() const;
    int content_bottom() const;
    Rect message_box() const;
    int lines_bottom(int lines) const;
    int row_height() const;
    Rect list_area() const;
    std::vector<Rect> main_buttons() const;
    int list_rows_per_page() const;
    int list_pages() const;
    std::pair<Rect, Rect> pager(const Rect& area, int height) const;
    Rect name_box() const;
    std::vector<Rect> pair_of_buttons(int top) const;
    std::vector<Rect> code_boxes() const;
    Rect code_clear_button() const;
    std::vector<Rect> keypad() const;
    Rect tabs_area() const;
    int table_head_top() const;
    int table_rows_top() const;
    int table_row_height() const;
    bool two_line_table() const;
    int bottom_buttons_top() const;
    int bottom_button_height() const;
    int table_rows_per_page() const;
    int overview_wide_button_width() const;
    Rect overview_page_label_box() const;
    int table_pages() const;

    AdminContext context_;
    const TitleConstants& constants_;
    const TextSource& texts_;
    bool open_ = false;
    Page page_ = Page::Main;
    int focus_ = -1;
    std::string message_;
    bool message_is_error_ = false;
    std::string pending_note_;  // players_damaged, shown when the list is first in sight
    // Main: the chosen player and the page of the list.
    std::string selected_id_;
    int list_page_ = 0;
    // NameEntry: the player renamed (empty: a new one), the text and the
    // input method's composition.
    std::string renaming_id_;
    std::string text_;
    std::string composition_;
    // ConfirmRemove.
    std::string remove_id_;
    int remove_games_ = 0;
    // CodeAsk, CodeSet: the digits pressed; CodeSet: whether a code is set
    // (암호 없애기 shows), the first entry and which entry this is.
    std::string digits_;
    bool code_set_ = false;
    std::string first_code_;
    int code_stage_ = 0;
    // Overview and PlayerChart.
    int title_index_ = 0;
    int table_page_ = 0;
    LocalMicros now_ = 0;
    std::vector<PlayerRows> rows_;
    std::vector<OverviewRow> overview_;
    std::optional<RecordsModel> chart_;
    std::string chart_name_;
    int chart_focus_ = -1;
};

}  // namespace larnivo
