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

// The picker "누가 하시나요?": one card per entry (the players, then the
// guest), as tall as the play screen's answer buttons, in as many columns
// (1 or 2) and rows as the screen holds; more entries than that go on
// further pages, with 이전 and 다음 at the bottom.
struct PickerLayout {
    std::vector<Rect> cards;  // every entry's card, placed on its own page
    int per_page = 1;
    int pages = 1;
    Rect prev;  // 이전 and 다음 (shown only with more than one page)
    Rect next;

    bool operator==(const PickerLayout& o) const {
        return cards == o.cards && per_page == o.per_page && pages == o.pages && prev == o.prev && next == o.next;
    }
    bool operator!=(const PickerLayout& o) const { return !(*this == o); }
};
PickerLayout layout_picker(int count, const TitleConstants& constants);
// Where the picker's heading, its note (the list read only in part), its page
// line (between 이전 and 다음) and its hint stand (their centres' heights;
// a hint too wide for the screen stands as two lines about its height).
int picker_heading_y(const TitleConstants& constants);
int picker_note_y(const TitleConstants& constants);
int picker_page_y(const TitleConstants& constants);
int picker_hint_y(const TitleConstants& constants);

// The menu's button back to the picker ("P: 사람 바꾸기") when players are
// set up: the chooser's button mirrored to the bottom-left corner, where the
// menu shows nothing else.
Rect menu_players_button(const TitleConstants& constants);
// Where the menu's greeting ("{name} 님, 어서 오세요.") stands: its centre's
// height, below the subtitle.
int menu_greeting_y(const TitleConstants& constants);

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
// The menu's switch for reading aloud: the records button's size and right
// margin, directly below it.
Rect menu_speech_button(const TitleConstants& constants);

}  // namespace larnivo
