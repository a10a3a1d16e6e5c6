// Rect: derived values, inflate and contains_point, at ordinary sizes and at
// the ends of the int range.
#include "shared/rect.h"

#include <gtest/gtest.h>

#include <climits>

using namespace larnivo;

namespace {

TEST(Rect, InflateGrowsAboutTheCentreAndStopsAtTheIntLimits) {
    struct Case {
        const char* name;
        Rect rect;
        int dx, dy;
        Rect expected;
    };
    // Half of each amount moves the corner and all of it goes to the size: 12 takes x from 160 to
    // 154 and the width from 548 to 560. The half truncates toward zero, so 3 moves x by 1 and -3
    // moves y by 1 the other way. Results past the int range stop at its ends, and a size may turn
    // negative.
    const Case cases[] = {
        {"focus ring", {160, 536, 548, 126}, 12, 12, {154, 530, 560, 138}},
        {"odd amount truncates", {10, 10, 5, 5}, 3, -3, {9, 11, 8, 2}},
        {"shrink", {10, 10, 20, 20}, -4, -6, {12, 13, 16, 14}},
        {"left edge at INT_MIN", {INT_MIN, INT_MIN, 100, 100}, 12, 12, {INT_MIN, INT_MIN, 112, 112}},
        {"size at INT_MAX", {0, 0, INT_MAX, INT_MAX - 4}, 12, 12, {-6, -6, INT_MAX, INT_MAX}},
        {"position at INT_MAX", {INT_MAX, INT_MAX, 10, 10}, -12, -12, {INT_MAX, INT_MAX, -2, -2}},
        {"size at INT_MIN", {0, 0, INT_MIN + 5, 0}, -12, INT_MIN, {6, 1073741824, INT_MIN, INT_MIN}},
        {"amounts at the limits", {0, 0, 0, 0}, INT_MAX, INT_MIN, {-(INT_MAX / 2), 1073741824, INT_MAX, INT_MIN}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rect.inflate(c.dx, c.dy), c.expected) << c.name;
}

TEST(Rect, WideFormsAreExactBeyondTheIntRange) {
    // Both edges are sums that need 64 bits or meet near zero: INT_MAX + INT_MAX on the right,
    // INT_MIN + INT_MAX = -1 at the bottom. The centre is the start plus half the size, with the
    // half truncated.
    const Rect r{INT_MAX, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_EQ(r.right64(), 2LL * INT_MAX);
    EXPECT_EQ(r.bottom64(), -1);
    EXPECT_EQ(r.centerx64(), static_cast<long long>(INT_MAX) + INT_MAX / 2);
    EXPECT_EQ(r.centery64(), static_cast<long long>(INT_MIN) + INT_MAX / 2);
    const Rect b{160, 536, 548, 126};
    EXPECT_EQ(b.centerx64(), b.centerx());
    EXPECT_EQ(b.right64(), b.right());
}

TEST(Rect, ContainsPointNearTheIntLimits) {
    struct Case {
        Rect rect;
        int px, py;
        bool inside;
    };
    // The left and top edges belong to the rectangle, the right and bottom ones do not. From
    // INT_MIN with a width of INT_MAX the right edge is -1, so -2 is the last point inside.
    const Case cases[] = {
        {{0, 0, 10, 10}, 0, 0, true},
        {{0, 0, 10, 10}, 10, 5, false},
        {{0, 0, 10, 10}, 5, 10, false},
        {{INT_MAX - 5, 0, INT_MAX, 10}, INT_MAX, 5, true},  // right edge beyond INT_MAX
        {{INT_MAX - 5, 0, INT_MAX, 10}, 0, 5, false},
        {{0, INT_MAX - 5, 10, 100}, 5, INT_MAX, true},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, -2, -2, true},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, -1, -1, false},
        {{0, 0, INT_MIN, 10}, 0, 0, false},  // negative width holds nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rect.contains_point(c.px, c.py), c.inside)
            << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height << " (" << c.px << ", "
            << c.py << ")";
}

}  // namespace
