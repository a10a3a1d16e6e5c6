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
#pragma once

#include <functional>
#include <optional>
#include <string>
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

class AdminScreen {
public:
    enum class Page {
        CodeAsk,     // the code, before the screen opens
        Main,        // the players and the six actions
        NameEntry,   // a name typed (add or rename)
        ConfirmRemove,
        CodeSet,     // a new code, twice
        Overview,    // "모두의 기록"
        PlayerChart  // one player's records, chosen in the overview
    };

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

private:
    AdminContext context_;
    const TitleConstants& constants_;
    const TextSource& texts_;
    bool open_ = false;
    Page page_ = Page::Main;
};

}  // namespace larnivo
