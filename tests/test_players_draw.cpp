// The players' screens on real SDL surfaces: the picker with its pages, the
// menu's greeting and P button, and that a device with nobody set up shows
// exactly the frames it showed before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/players.h"
#include "support/pixel_support.h"
#include "support/test_support.h"
#include "support/test_titles.h"

using namespace larnivo;
using namespace testing_support;
using namespace pixel_support;

namespace {

std::unique_ptr<HeadlessGame> game_at(ScreenSize size) {
    auto h = std::make_unique<HeadlessGame>(size);
    h->game->set_titles(titles_with_test_title(size), 0);
    return h;
}

// `count` players named 사람10, 사람11, ... in the game's folder.
void add_players(HeadlessGame& h, int count) {
    auto roster = std::make_unique<PlayerRoster>(h.log_dir);
    for (int i = 0; i < count; ++i) ASSERT_TRUE(roster->add("사람" + std::to_string(10 + i), "손님").ok());
    h.game->set_roster(std::move(roster));
}

SurfacePtr snapshot(SDL_Surface* s) { return SurfacePtr(SDL_ConvertSurface(s, s->format, 0)); }

SurfacePtr drawn(Game& g) {
    g.request_redraw();
    g.draw();
    return snapshot(g.screen());
}

// Pixels that differ between the two surfaces outside `allowed`.
int differences_outside(const SDL_Surface* a, const SDL_Surface* b, const std::vector<Rect>& allowed) {
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            if (pixel(a, x, y) == pixel(b, x, y)) continue;
            bool inside = false;
            for (const Rect& r : allowed) inside = inside || r.contains_point(x, y);
            if (!inside) ++n;
        }
    return n;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

const std::vector<ScreenSize> kSizes = {{1440, 900}, {1100, 740}, {820, 1180}};

std::string name_of(ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

}  // namespace

// Nobody set up: the menu, the guide and the records are the frames of a
// game without any list, pixel for pixel.
TEST(PlayersDraw, AnEmptyListChangesNoPixel) {
    for (ScreenSize size : kSizes) {
        auto plain = game_at(size);
        auto listed = game_at(size);
        listed->game->set_roster(std::make_unique<PlayerRoster>(listed->log_dir));
        for (InputKind to : {InputKind::Close, InputKind::GuideKey, InputKind::RecordsKey}) {
            if (to != InputKind::Close) {
                plain->game->handle_input(Input{to});
                listed->game->handle_input(Input{to});
            }
            ASSERT_EQ(plain->game->fields().state, listed->game->fields().state);
            auto a = drawn(*plain->game);
            auto b = drawn(*listed->game);
            EXPECT_TRUE(same_pixels(a.get(), b.get())) << name_of(size) << " " << plain->game->fields().state;
            plain->game->handle_input(Input{InputKind::Escape});
            listed->game->handle_input(Input{InputKind::Escape});
        }
    }
}

// The picker with 30 players and the guest: on every page, each card is a
// white framed panel with its name in it, the ring around the focused one,
// 다음 and 이전 where there is a page to go to, and nothing drawn anywhere
// else but the heading, the page line and the hint.
TEST(PlayersDraw, ThirtyPlayersPickerPages) {
    for (ScreenSize size : kSizes) {
        auto h = game_at(size);
        add_players(*h, 30);
        Game& g = *h->game;
        const TitleConstants& k = g.constants();
        const Palette& c = k.colors;
        const FlowState& s = g.fields();
        ASSERT_EQ(s.state, "players");
        for (int page = 0; page < s.picker.pages; ++page) {
            const std::string where = name_of(size) + " page " + std::to_string(page + 1);
            auto shot = drawn(g);
            const FrameView v = g.frame_view();
            ASSERT_TRUE(v.players) << where;
            std::vector<Rect> allowed;
            for (const PlayerCardView& card : v.players->cards) {
                // The focused card's edge has the ring beside it (below).
                if (card.rect != v.players->cards.front().rect) {
                    EXPECT_EQ(panel_mismatches(shot.get(), card.rect, 18, 2, c.WHITE, c.PANEL_BORDER, c.BACKGROUND,
                                               {card.rect.inflate(-8, -8)}),
                              0)
                        << where << " " << card.name;
                }
                EXPECT_GT(ink_in(shot.get(), card.rect.inflate(-8, -8), c.WHITE), 100) << where << " " << card.name;
                allowed.push_back(card.rect.inflate(14, 14));
            }
            // The focus ring: around the page's first card only.
            ASSERT_TRUE(v.players->focus);
            EXPECT_EQ(*v.players->focus, v.players->cards.front().rect) << where;
            const Rect ring_area = v.players->cards.front().rect.inflate(14, 14);
            EXPECT_GT(count_color(shot.get(), ring_area, c.ACCENT), 200) << where;
            EXPECT_EQ(count_color(shot.get(), Rect{0, 0, size.width, size.height}, c.ACCENT),
                      count_color(shot.get(), ring_area, c.ACCENT))
                << where;
            const bool first = page == 0, last = page == s.picker.pages - 1;
            EXPECT_EQ(ink_in(shot.get(), s.picker.prev, c.BACKGROUND) > 0, !first) << where;
            EXPECT_EQ(ink_in(shot.get(), s.picker.next, c.BACKGROUND) > 0, !last) << where;
            allowed.push_back(s.picker.prev);
            allowed.push_back(s.picker.next);
            const int band = k.font_size_large;
            allowed.push_back(Rect{0, picker_heading_y(k) - band, size.width, 2 * band});
            allowed.push_back(Rect{0, picker_page_y(k) - band, size.width, 2 * band});
            allowed.push_back(Rect{0, picker_hint_y(k) - band, size.width, 2 * band});
            // Nothing past the screen's edges: the hint's line or lines fit.
            EXPECT_EQ(ink_in(shot.get(), Rect{0, picker_hint_y(k) - band, 4, 2 * band}, c.BACKGROUND), 0) << where;
            EXPECT_EQ(ink_in(shot.get(), Rect{size.width - 4, picker_hint_y(k) - band, 4, 2 * band}, c.BACKGROUND), 0)
                << where;
            EXPECT_EQ(ink_outside(shot.get(), allowed, c.BACKGROUND), 0) << where;
            // The cards of the last page: the last players and the guest.
            if (last) {
                EXPECT_EQ(v.players->cards.back().name, "손님") << where;
            }
            if (!last) {
                Input next{InputKind::PointerPress};
                next.x = s.picker.next.centerx();
                next.y = s.picker.next.centery();
                ASSERT_TRUE(g.handle_input(next)) << where;
                // The focus back to the page's first card, for the ring's check.
                Input arrow{InputKind::Arrow};
                arrow.key = SDLK_UP;
                for (int i = 0; i < 12; ++i) g.handle_input(arrow);
                arrow.key = SDLK_LEFT;
                if (*g.frame_view().players->focus != g.frame_view().players->cards.front().rect) g.handle_input(arrow);
            }
        }
    }
}

// The menu with a player chosen is the menu without players but for the
// greeting's line and the P button: nothing the player learned moves.
TEST(PlayersDraw, GreetingMenuAddsOnlyTheGreetingAndTheButton) {
    for (ScreenSize size : kSizes) {
        auto plain = game_at(size);
        auto h = game_at(size);
        add_players(*h, 2);
        Input first{InputKind::KeyPress};
        ASSERT_TRUE(h->game->handle_input(first));
        ASSERT_EQ(h->game->fields().state, "menu");
        const TitleConstants& k = h->game->constants();
        auto a = drawn(*plain->game);
        auto b = drawn(*h->game);
        const Rect greeting{0, menu_greeting_y(k) - k.font_size_medium, size.width, 2 * k.font_size_medium};
        const Rect button = menu_players_button(k);
        EXPECT_EQ(differences_outside(a.get(), b.get(), {greeting, button}), 0) << name_of(size);
        EXPECT_GT(ink_in(b.get(), button.inflate(-6, -6), k.colors.WHITE), 100) << name_of(size);
        EXPECT_GT(count_color(b.get(), greeting, k.colors.HEADER), 50) << name_of(size);
        EXPECT_EQ(ink_in(a.get(), button, k.colors.BACKGROUND), 0) << name_of(size);
        // The button and the greeting clear every other thing on the menu.
        EXPECT_FALSE(overlaps(button, menu_titles_button(k))) << name_of(size);
        EXPECT_FALSE(overlaps(button, menu_records_button(k))) << name_of(size);
        EXPECT_FALSE(overlaps(button, greeting)) << name_of(size);
    }
}
