#include "layout.h"

#include <algorithm>

namespace larnivo {

namespace {

// Pixels.
constexpr int kWidestBoard = 1120;
constexpr int kSideMargins = 80;  // left and right together
constexpr int kButtonGap = 24;    // across and down
constexpr int kBoardTop = 130;
constexpr int kBoardToButtons = 26;
constexpr int kBottomMargin = 40;
constexpr int kLowestBoard = 170;
constexpr int kHighestBoard = 380;
constexpr int kLowestButton = 60;
constexpr int kHighestButton = 126;
constexpr int kPromptInsetX = 28;  // each side
constexpr int kPromptInsetY = 20;  // top and bottom

}  // namespace

Rect menu_records_button(const TitleConstants& constants) {
    // Pixels: room for "R: 기록 보기" in the small font at both screen sizes,
    // and more than the 44 pixels a fingertip needs.
    constexpr int kWidth = 280;
    constexpr int kHeight = 72;
    constexpr int kMargin = 28;
    return Rect{constants.screen_width - kMargin - kWidth, kMargin, kWidth, kHeight};
}

Rect menu_titles_button(const TitleConstants& constants) {
    const Rect records = menu_records_button(constants);
    const int margin = constants.screen_width - records.right();
    return Rect{margin, records.y, records.width, records.height};
}

namespace {

// Pixels.
constexpr int kWidestCard = 900;
constexpr int kCardHeight = 150;
constexpr int kCardGap = 24;
constexpr int kHeadingY = 80;
constexpr int kFirstCardLowest = 150;  // the heading's room above the cards
constexpr int kHintFromBottom = 50;

}  // namespace

std::vector<Rect> layout_title_cards(int count, const TitleConstants& constants) {
    const int W = constants.screen_width;
    const int H = constants.screen_height;
    const int width = std::min(kWidestCard, W - kSideMargins * 2);
    const int total = count * kCardHeight + std::max(0, count - 1) * kCardGap;
    const int top = std::max(kFirstCardLowest, (H - total) / 2);
    std::vector<Rect> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(Rect{(W - width) / 2, top + i * (kCardHeight + kCardGap), width, kCardHeight});
    return cards;
}

int titles_heading_y(const TitleConstants&) { return kHeadingY; }
int titles_hint_y(const TitleConstants& constants) { return constants.screen_height - kHintFromBottom; }

Rect menu_speech_button(const TitleConstants& constants) {
    constexpr int kGap = 16;  // pixels between the two buttons
    const Rect above = menu_records_button(constants);
    return Rect{above.x, above.bottom() + kGap, above.width, above.height};
}

namespace {

// Pixels. The cards are as tall as the play screen's answer buttons at
// their tallest, so a name is as easy to hit as an answer.
constexpr int kPickerCardHeight = kHighestButton;
constexpr int kPickerGap = 20;           // across and down
constexpr int kPickerHeadingY = 64;
constexpr int kPickerNoteY = 112;
constexpr int kPickerCardsTop = 150;     // below the heading and the note
constexpr int kPickerNavHeight = 72;     // 이전 and 다음: the records button's height
constexpr int kPickerNavWidth = 220;
constexpr int kPickerNavBottom = 76;     // from the screen's bottom to the buttons' bottom
constexpr int kPickerHintFromBottom = 36;
constexpr int kPickerTwoColumnsFrom = 1000;  // screen width
// A narrower screen breaks the hint into two lines: the buttons stand
// higher by about a line.
constexpr int kPickerNarrowRaise = 50;

bool picker_narrow(const TitleConstants& constants) { return constants.screen_width < kPickerTwoColumnsFrom; }
int picker_nav_bottom(const TitleConstants& constants) {
    return kPickerNavBottom + (picker_narrow(constants) ? kPickerNarrowRaise : 0);
}

}  // namespace

PickerLayout layout_picker(int count, const TitleConstants& constants) {
    const int W = constants.screen_width;
    const int H = constants.screen_height;
    PickerLayout out;
    const int width = std::min(kWidestBoard, W - kSideMargins);
    const int left = (W - width) / 2;
    const int columns = picker_narrow(constants) ? 1 : 2;
    const int card_width = (width - kPickerGap * (columns - 1)) / columns;
    const int nav_top = H - picker_nav_bottom(constants) - kPickerNavHeight;
    const int area_bottom = nav_top - kPickerGap;
    const int rows_fit = std::max(1, (area_bottom - kPickerCardsTop + kPickerGap) / (kPickerCardHeight + kPickerGap));
    out.per_page = rows_fit * columns;
    const int n = std::max(0, count);
    out.pages = std::max(1, (n + out.per_page - 1) / out.per_page);
    // Every page has the first page's rows, centred in the space between the
    // heading and the buttons, so a card never moves when the page turns.
    const int rows = std::min(rows_fit, std::max(1, (std::min(n, out.per_page) + columns - 1) / columns));
    const int grid_height = rows * kPickerCardHeight + (rows - 1) * kPickerGap;
    const int top = kPickerCardsTop + (area_bottom - kPickerCardsTop - grid_height) / 2;
    for (int i = 0; i < n; ++i) {
        const int slot = i % out.per_page;
        const int row = slot / columns;
        const int column = slot % columns;
        out.cards.push_back(Rect{left + column * (card_width + kPickerGap),
                                 top + row * (kPickerCardHeight + kPickerGap), card_width, kPickerCardHeight});
    }
    if (out.pages > 1) {
        if (columns == 2) {
            // Each under its column's middle: Down from a column's last card
            // reaches it, and Left or Right from a card never jumps to it.
            const int left_middle = left + card_width / 2;
            const int right_middle = left + card_width + kPickerGap + card_width / 2;
            out.prev = Rect{left_middle - kPickerNavWidth / 2, nav_top, kPickerNavWidth, kPickerNavHeight};
            out.next = Rect{right_middle - kPickerNavWidth / 2, nav_top, kPickerNavWidth, kPickerNavHeight};
        } else {
            out.prev = Rect{left, nav_top, kPickerNavWidth, kPickerNavHeight};
            out.next = Rect{left + width - kPickerNavWidth, nav_top, kPickerNavWidth, kPickerNavHeight};
        }
    }
    return out;
}

int picker_heading_y(const TitleConstants&) { return kPickerHeadingY; }
int picker_note_y(const TitleConstants&) { return kPickerNoteY; }
int picker_page_y(const TitleConstants& constants) {
    return constants.screen_height - picker_nav_bottom(constants) - kPickerNavHeight / 2;
}
int picker_hint_y(const TitleConstants& constants) {
    return constants.screen_height - kPickerHintFromBottom - (picker_narrow(constants) ? kPickerNarrowRaise / 2 : 0);
}

Rect menu_players_button(const TitleConstants& constants) {
    // The chooser's button's size and left margin, in the bottom-left
    // corner, where the menu shows nothing, so nothing on it moves. Closer
    // to the bottom edge than the top buttons to the top: the menu's lines
    // above it reach far across on a narrow, tall screen.
    constexpr int kBottomMargin = 16;
    const Rect top = menu_titles_button(constants);
    return Rect{top.x, constants.screen_height - kBottomMargin - top.height, top.width, top.height};
}

int menu_greeting_y(const TitleConstants&) {
    // The subtitle stands at 190; the greeting one medium line below it.
    return 262;
}

PlayLayout layout_play(int option_count, const TitleConstants& constants, const TitleSettings& settings) {
    const int W = constants.screen_width;
    const int H = constants.screen_height;
    const int board_width = std::min(kWidestBoard, W - kSideMargins);
    const int board_left = (W - board_width) / 2;
    const int columns = std::max(1, settings.option_columns);
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    const int space = H - kBoardTop - kBoardToButtons - kBottomMargin;
    const int button_height =
        std::clamp((space - kLowestBoard - kButtonGap * (rows - 1)) / rows, kLowestButton, kHighestButton);
    const int buttons_height = rows * button_height + kButtonGap * (rows - 1);
    const int board_height = std::max(kLowestBoard, std::min(kHighestBoard, space - buttons_height));

    PlayLayout out;
    out.board = Rect{board_left, kBoardTop, board_width, board_height};
    out.prompt = out.board.inflate(-2 * kPromptInsetX, -2 * kPromptInsetY);

    const int button_width = (board_width - kButtonGap * (columns - 1)) / columns;
    const int first_row_top = out.board.bottom() + kBoardToButtons;
    for (int i = 0; i < option_count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        out.options.push_back(Rect{board_left + column * (button_width + kButtonGap),
                                   first_row_top + row * (button_height + kButtonGap), button_width,
                                   button_height});
    }
    return out;
}

}  // namespace larnivo
