// Focus movement among rectangles; the ring's pixels are checked with the
// play screen.
#include <gtest/gtest.h>

#include <climits>

#include "shared/keyboard_nav.h"

using namespace larnivo;

namespace {

const std::vector<Rect> kButtons = {
    {160, 536, 548, 126}, {732, 536, 548, 126}, {160, 686, 548, 126}, {732, 686, 548, 126}};

TEST(MoveRectFocus, FourButtonsFromEveryButton) {
    const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
    // Rows: focused button; columns: Left, Right, Up, Down.
    const int expected[4][4] = {{0, 1, 0, 2}, {0, 1, 1, 3}, {2, 3, 0, 2}, {2, 3, 1, 3}};
    for (int from = 0; from < 4; ++from)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(move_rect_focus(kButtons, from, keys[k]), expected[from][k]) << "from " << from << " key " << k;
}

TEST(MoveRectFocus, OutOfRangeIndexActsAsZero) {
    for (int bad : {7, -1}) {
        EXPECT_EQ(move_rect_focus(kButtons, bad, SDLK_LEFT), 0);
        EXPECT_EQ(move_rect_focus(kButtons, bad, SDLK_RIGHT), 1);
        EXPECT_EQ(move_rect_focus(kButtons, bad, SDLK_UP), 0);
        EXPECT_EQ(move_rect_focus(kButtons, bad, SDLK_DOWN), 2);
    }
}

TEST(MoveRectFocus, EmptyAndSingle) {
    for (SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
        EXPECT_EQ(move_rect_focus({}, 0, key), 0);
        EXPECT_EQ(move_rect_focus({}, 3, key), 0);
        EXPECT_EQ(move_rect_focus({{10, 10, 50, 50}}, 0, key), 0);
    }
}

TEST(MoveRectFocus, ThreeButtons) {
    const std::vector<Rect> three(kButtons.begin(), kButtons.begin() + 3);
    EXPECT_EQ(move_rect_focus(three, 2, SDLK_RIGHT), 1);
    EXPECT_EQ(move_rect_focus(three, 1, SDLK_DOWN), 2);
}

TEST(MoveRectFocus, AlongTheDirectionOutranksAcross) {
    // From a centre at (105, 105): a rectangle centred at (95, 605) is 10 to
    // the left, one centred at (85, 110) is 20 to the left.
    const std::vector<Rect> rects = {{100, 100, 10, 10}, {90, 600, 10, 10}, {80, 105, 10, 10}};
    EXPECT_EQ(move_rect_focus(rects, 0, SDLK_LEFT), 1);
}

TEST(MoveRectFocus, TiesFallToDistanceThenIndex) {
    // Same primary and secondary offsets; equal distance: the lower index wins.
    const std::vector<Rect> rects = {{0, 100, 10, 10}, {50, 90, 10, 10}, {50, 110, 10, 10}};
    EXPECT_EQ(move_rect_focus(rects, 0, SDLK_RIGHT), 1);
}

TEST(MoveRectFocus, SameCentreFallbackGoesToTheLowerIndex) {
    const std::vector<Rect> rects = {{0, 0, 20, 20}, {0, 0, 20, 20}};
    EXPECT_EQ(move_rect_focus(rects, 1, SDLK_LEFT), 0);
    EXPECT_EQ(move_rect_focus(rects, 0, SDLK_LEFT), 0);
}

// Centres more than 2^31 apart: offsets and their negations need 64 bits,
// or the focus moves the wrong way.
TEST(MoveRectFocus, FarApartCentresMoveTheRightWay) {
    const Rect left = Rect::centered(-2000000000, 0, 100, 100);
    const Rect right = Rect::centered(2000000000, 0, 100, 100);
    const Rect top = Rect::centered(0, -2000000000, 100, 100);
    const Rect bottom = Rect::centered(0, 2000000000, 100, 100);
    // Centres beyond the int range itself: x + width / 2 past INT_MAX or INT_MIN.
    const Rect past_right{INT_MAX, 0, INT_MAX, 2};
    const Rect past_left{INT_MIN, 0, 2, 2};
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        int from;
        SDL_Keycode key;
        int expected;
    };
    const std::vector<Case> cases = {
        {"left from the left one stays", {left, right}, 0, SDLK_LEFT, 0},
        {"right from the left one", {left, right}, 0, SDLK_RIGHT, 1},
        {"left from the right one", {left, right}, 1, SDLK_LEFT, 0},
        {"right from the right one stays", {left, right}, 1, SDLK_RIGHT, 1},
        {"up from the top one stays", {top, bottom}, 0, SDLK_UP, 0},
        {"down from the top one", {top, bottom}, 0, SDLK_DOWN, 1},
        {"up from the bottom one", {top, bottom}, 1, SDLK_UP, 0},
        {"down from the bottom one stays", {top, bottom}, 1, SDLK_DOWN, 1},
        {"right to a centre past INT_MAX", {past_left, past_right}, 0, SDLK_RIGHT, 1},
        {"left from a centre past INT_MAX", {past_left, past_right}, 1, SDLK_LEFT, 0},
        {"left from the leftmost stays", {past_left, past_right}, 0, SDLK_LEFT, 0},
        // Across the direction: 4e9 off is farther than 1e9 off.
        {"least offset across wins",
         {Rect::centered(0, 2000000000, 10, 10), Rect::centered(10, -2000000000, 10, 10),
          Rect::centered(10, 1000000000, 10, 10)},
         0, SDLK_RIGHT, 2},
        // Equal along the direction: 1e9 across beats 4e9 across.
        {"equal along, nearest across",
         {Rect::centered(0, -2000000000, 10, 10), Rect::centered(0, 1000000000, 10, 10),
          Rect::centered(-5, 2000000000, 10, 10)},
         2, SDLK_RIGHT, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(move_rect_focus(c.rects, c.from, c.key), c.expected) << c.name;
}

}  // namespace
