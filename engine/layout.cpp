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
