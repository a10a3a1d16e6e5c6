// Where the question board, the prompt inside it and the answer buttons go,
// for a number of answers on a screen of the title's size.
#pragma once

#include <vector>

#include "../shared/rect.h"
#include "title_contract.h"

namespace larnivo {

struct PlayLayout {
    Rect board;
    Rect prompt;
    std::vector<Rect> options;  // in the trial's order, row by row

    bool operator==(const PlayLayout& o) const {
        return board == o.board && prompt == o.prompt && options == o.options;
    }
    bool operator!=(const PlayLayout& o) const { return !(*this == o); }
};

// The board as wide as the screen allows up to 1120 pixels, centred, 130
// pixels from the top; the buttons in the title's columns below it, as tall
// as the space allows between 60 and 126 pixels; the board takes the rest
// of the height, between 170 and 380 pixels.
PlayLayout layout_play(int option_count, const TitleConstants& constants, const TitleSettings& settings);

// The menu's way into the records screen: a button in the top-right corner,
// clear of the menu's centred lines at every screen size.
Rect menu_records_button(const TitleConstants& constants);

// The menu's way into the chooser of the title to play: the records
// button's mirror image, in the top-left corner.
Rect menu_titles_button(const TitleConstants& constants);

// The chooser's cards, one per title in list order: as wide as the screen
// allows up to 900 pixels, 150 high, 24 apart, stacked in the middle of the
// screen below the heading.
std::vector<Rect> layout_title_cards(int count, const TitleConstants& constants);

// Where the chooser's heading and hint stand (their centres' heights).
int titles_heading_y(const TitleConstants& constants);
int titles_hint_y(const TitleConstants& constants);

}  // namespace larnivo
