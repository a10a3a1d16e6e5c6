// FrameView: everything one frame shows, built once per frame from the game
// flow and the title's texts. The screens draw from it alone; the frame is
// composed only when it differs (==) from the last one presented.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../shared/rect.h"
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

    // Every member, once: equality, and so the decision to compose, reads
    // this list.
    auto tie() const {
        return std::tie(state, play, feedback_visible, feedback_text, feedback_color, summary_lines, guide_scroll,
                        records, title, title_button, titles);
    }
    bool operator==(const FrameView& o) const { return tie() == o.tie(); }
    bool operator!=(const FrameView& o) const { return !(*this == o); }
};

// What the flow's current state shows. Members that the state does not show
// keep their defaults, so that a change the player cannot see composes
// nothing. The title's id and the chooser's cards are the controller's to
// fill (it holds the list of titles).
FrameView make_frame_view(const GameFlow& flow, const TextSource& texts);

}  // namespace larnivo
