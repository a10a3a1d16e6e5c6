// FrameView: everything one frame shows, built once per frame from the game
// flow and the title's texts. The screens draw from it alone; the frame is
// composed only when it differs (==) from the last one presented.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../shared/rect.h"
#include "admin_screen.h"
#include "game_flow.h"
#include "layout.h"
#include "title_contract.h"

namespace larnivo {

// The play screen: the status bar, the board with its prompt, the answers.
struct PlayView {
    std::vector<std::string> hud_left;   // level, question
    std::string hud_center;              // the instruction
    std::vector<std::string> hud_right;  // the level's score
    std::string prompt;
    std::vector<std::string> options;
    PlayLayout layout;
    int focus = 0;  // the option under the focus ring; none outside 0 .. options - 1

    auto tie() const { return std::tie(hud_left, hud_center, hud_right, prompt, options, layout, focus); }
    bool operator==(const PlayView& o) const { return tie() == o.tie(); }
    bool operator!=(const PlayView& o) const { return !(*this == o); }
};

// The chooser of the title to play: its heading, one card per title and the
// hint below them.
struct TitleCardView {
    std::string name;
    std::string line;
    Rect rect;

    auto tie() const { return std::tie(name, line, rect); }
    bool operator==(const TitleCardView& o) const { return tie() == o.tie(); }
    bool operator!=(const TitleCardView& o) const { return !(*this == o); }
};

struct TitlesView {
    std::string heading;
    std::string hint;
    std::vector<TitleCardView> cards;
    int focus = 0;  // the card under the focus ring

    auto tie() const { return std::tie(heading, hint, cards, focus); }
    bool operator==(const TitlesView& o) const { return tie() == o.tie(); }
    bool operator!=(const TitlesView& o) const { return !(*this == o); }
};

// The picker "누가 하시나요?": the heading, the cards of the page shown, the
// page buttons and line when there is more than one page, the hint, and the
// note when the list of players was read only in part.
struct PlayerCardView {
    std::string name;
    Rect rect;

    auto tie() const { return std::tie(name, rect); }
    bool operator==(const PlayerCardView& o) const { return tie() == o.tie(); }
    bool operator!=(const PlayerCardView& o) const { return !(*this == o); }
};

struct PlayersView {
    std::string heading;
    std::string hint;
    std::string note;                   // empty: none
    std::vector<PlayerCardView> cards;  // the page's
    std::string prev_label;             // empty: no 이전 button on this page
    Rect prev;
    std::string next_label;             // empty: no 다음 button on this page
    Rect next;
    std::string page_line;              // "2 / 4쪽"; empty with one page
    std::optional<Rect> focus;          // the ring's target

    auto tie() const { return std::tie(heading, hint, note, cards, prev_label, prev, next_label, next, page_line, focus); }
    bool operator==(const PlayersView& o) const { return tie() == o.tie(); }
    bool operator!=(const PlayersView& o) const { return !(*this == o); }
};

struct FrameView {
    std::string state;
    std::string title;  // the current title's id: its texts are on every screen
    std::optional<PlayView> play;  // PLAYING and FEEDBACK with a question
    bool feedback_visible = false;
    std::string feedback_text;
    Color feedback_color;
    std::vector<std::string> summary_lines;  // LEVEL_COMPLETE, GAME_COMPLETE
    int guide_scroll = 0;                    // LICENSE
    std::optional<RecordsModel> records;     // RECORDS
    std::string title_button;                // MENU: the chooser button's label; empty: no button
    std::optional<TitlesView> titles;        // TITLES
    bool speech_on = false;                  // MENU: the reading-aloud switch
    std::string speech_note;                 // MENU: what the switch has to tell, or empty
    std::optional<PlayersView> players;      // PLAYERS
    std::string greeting;                    // MENU with players set up: "{name} 님, 어서 오세요."
    std::string players_button;              // MENU with players set up: the P button's label
    std::string records_heading;             // RECORDS: the heading when it is not the title's own
    std::optional<AdminView> admin;          // ADMIN: what the care worker's screen shows

    // Every member, once: equality, and so the decision to compose, reads
    // this list.
    auto tie() const {
        return std::tie(state, play, feedback_visible, feedback_text, feedback_color, summary_lines, guide_scroll,
                        records, title, title_button, titles, speech_on, speech_note, players, greeting,
                        players_button, records_heading, admin);
    }
    bool operator==(const FrameView& o) const { return tie() == o.tie(); }
    bool operator!=(const FrameView& o) const { return !(*this == o); }
};

// What the flow's current state shows. Members that the state does not show
// keep their defaults, so that a change the player cannot see composes
// nothing. The title's id, the chooser's cards and the reading-aloud
// members are the controller's to fill (it holds the list of titles and the
// reading-aloud switch).
FrameView make_frame_view(const GameFlow& flow, const TextSource& texts);

}  // namespace larnivo
