// Focus movement among rectangles; the ring's pixels are checked with the
// play screen.
#include <gtest/gtest.h>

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

}  // namespace
