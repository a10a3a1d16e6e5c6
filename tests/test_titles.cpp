// Several titles in one program: the chooser (its cards, focus and pixels),
// the switch at the menu (texts, levels, session file, records), the choice
// remembered on the device, and the list's shared texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/title_entry.h"
#include "shared/device_settings.h"
#include "support/pixel_support.h"
#include "support/test_support.h"
#include "support/test_titles.h"

using namespace larnivo;
using namespace testing_support;
using namespace pixel_support;

namespace {

// Each TitlesScreen test runs once per size in this list, and the size becomes part of the test's
// name.
const std::vector<ScreenSize> kSizes = {{1440, 900}, {1100, 740}};

std::string size_name(ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// A game of the program's titles and the tests' own, made the way the
// entries make it, logging into its own folder.
struct TitledGame {
    // Declared before the game, so it is set first, as make() needs, and the constructor decides
    // between a new folder and one prepared by the test.
    std::filesystem::path dir;
    std::unique_ptr<ChoiceGame> game;

    explicit TitledGame(ScreenSize size = {1440, 900}, std::filesystem::path folder = {})
        : dir(folder.empty() ? make_temp_dir("titles") : folder) {
        make(size);
    }
    void make(ScreenSize size) {
        // The old game goes before the new one is made on the same folder. Calling make() again
        // therefore plays the part of a second run of the program that finds the first run's
        // files.
        game.reset();
        EngineOptions options;
        options.open_window = false;
        options.log_dir = dir.string();
        // The fallback lies inside the test's own folder too, so rows that end up there are
        // removed with the rest.
        options.fallback_log_dir = (dir / "fallback").string();
        options.ms_clock = scripted_play::patient_clock();
        // The first title's constants at this size: the window's.
        TitleList list = titles_with_test_title(size);
        // The old factory is copied into the lambda before the lambda takes its place. Reading it
        // from the list at call time would find the lambda itself and call it without end.
        list.titles.front().make_parts = [inner = list.titles.front().make_parts, size] {
            TitleParts p = inner();
            p.constants = title_constants_for(size);
            return p;
        };
        game = make_game_of_titles(list, options);
    }
    ~TitledGame() {
        // The game is destroyed first, so that it is gone when its folder is removed.
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path csv(const std::string& key) const { return dir / session_file_name(key); }
    std::vector<std::string> rows(const std::string& key) const {
        // A missing file counts as no rows, so a test can ask about a title that was not played.
        // The first record is the header and is dropped, which leaves one entry per game.
        if (!std::filesystem::exists(csv(key))) return {};
        auto r = csv_records(csv(key));
        if (!r.empty()) r.erase(r.begin());
        return r;
    }
    std::string remembered() const {
        // Opens the settings file anew on each call, so it tells what is on the disk now and not
        // what the running game believes.
        return DeviceSettings(dir / DEVICE_SETTINGS_FILE).get("title").value_or("(none)");
    }
    bool key(InputKind kind, SDL_Keycode k = 0) {
        Input in{kind};
        in.key = k;
        return game->handle_input(in);
    }
    // The chooser opened with G, the focus moved to card `index` with the
    // arrows, Return.
    void choose_by_keys(int index) {
        ASSERT_TRUE(key(InputKind::TitlesKey));
        ASSERT_EQ(game->fields().state, GAME_STATES::TITLES);
        // At most four arrow presses, so a focus that does not move ends in the failed check below
        // and not in an endless loop.
        for (int i = 0; i < 4 && game->fields().keyboard_focus_index != index; ++i)
            key(InputKind::Arrow, game->fields().keyboard_focus_index < index ? SDLK_DOWN : SDLK_UP);
        ASSERT_EQ(game->fields().keyboard_focus_index, index);
        ASSERT_TRUE(key(InputKind::KeyPress));
    }
    SurfacePtr frame() {
        // The redraw is asked for so that the picture shows the present state. The converted
        // surface is a copy, which stays as it is when the game draws again; tests hold two frames
        // side by side.
        game->request_redraw();
        game->draw();
        return SurfacePtr(SDL_ConvertSurface(game->screen(), game->screen()->format, 0));
    }
};

}  // namespace

TEST(Titles, ChoosingByArrowsAndReturnSwitchesTheMenusTitle) {
    TitledGame t;
    EXPECT_EQ(t.game->title_id(), "antonym");
    EXPECT_EQ(t.game->texts().get_title(), GAME_TITLE);
    t.choose_by_keys(1);
    EXPECT_EQ(t.game->fields().state, GAME_STATES::MENU);
    EXPECT_EQ(t.game->title_id(), kTestTitleId);
    EXPECT_EQ(t.game->texts().get_title(), kTestTitleHeading);
    EXPECT_EQ(t.game->texts().get_subtitle(), kTestTitleSubtitle);
    EXPECT_EQ(t.game->settings().session_name, kTestTitleKey);
    EXPECT_EQ(t.game->session_log().log_path(), t.csv(kTestTitleKey).string()) << "the page's session path";
    EXPECT_EQ(t.remembered(), kTestTitleId);
    // Back to the first: the arrow stops at the last card, Up reaches the first.
    ASSERT_TRUE(t.key(InputKind::TitlesKey));
    EXPECT_EQ(t.game->fields().keyboard_focus_index, 1) << "the focus starts on the title being played";
    t.key(InputKind::Arrow, SDLK_DOWN);
    // Down on the last card does nothing; the focus does not wrap round to the first.
    EXPECT_EQ(t.game->fields().keyboard_focus_index, 1);
    t.key(InputKind::Arrow, SDLK_UP);
    EXPECT_EQ(t.game->fields().keyboard_focus_index, 0);
    ASSERT_TRUE(t.key(InputKind::KeyPress));
    EXPECT_EQ(t.game->title_id(), "antonym");
    EXPECT_EQ(t.game->texts().get_title(), GAME_TITLE);
    EXPECT_EQ(t.remembered(), "antonym");
}

TEST(Titles, RememberingAChoiceKeepsTheOtherChoicesOfTheDevice) {
    TitledGame t;
    // Written by another part of the program after this game started.
    ASSERT_TRUE(DeviceSettings(t.dir / DEVICE_SETTINGS_FILE).set("speech", "on"));
    t.choose_by_keys(1);
    const DeviceSettings after(t.dir / DEVICE_SETTINGS_FILE);
    const std::string text = read_file(t.dir / DEVICE_SETTINGS_FILE);
    EXPECT_EQ(after.get("title").value_or(""), kTestTitleId) << text;
    EXPECT_EQ(after.get("speech").value_or(""), "on") << text;
}

TEST(Titles, EscapeLeavesTheChooserAndTheTitleAsTheyWere) {
    TitledGame t;
    ASSERT_TRUE(t.key(InputKind::TitlesKey));
    // Moving the focus is not yet a choice: only Return switches the title and writes it to the
    // device.
    t.key(InputKind::Arrow, SDLK_DOWN);
    ASSERT_TRUE(t.key(InputKind::Escape));
    EXPECT_EQ(t.game->fields().state, GAME_STATES::MENU);
    EXPECT_EQ(t.game->title_id(), "antonym");
    EXPECT_EQ(t.remembered(), "(none)");
}

TEST(Titles, EachTitlesRowsGoToItsOwnFileWithTheSameHeader) {
    TitledGame t;
    t.choose_by_keys(1);
    // A key press at the menu starts the game of the title just chosen, so the level played next
    // belongs to the tests' title.
    ASSERT_TRUE(t.key(InputKind::KeyPress));
    scripted_play::play_level(*t.game, 1);
    ASSERT_TRUE(t.key(InputKind::KeyPress));  // into level 2, the last
    scripted_play::play_level(*t.game, 0);
    ASSERT_EQ(t.game->fields().state, GAME_STATES::GAME_COMPLETE);
    const auto rows = t.rows(kTestTitleKey);
    ASSERT_EQ(rows.size(), 1u);
    const auto fields = split_commas(rows[0]);
    EXPECT_EQ(fields[1], "completed");
    // The records come without their line ends, so the pair of characters is put back before the
    // comparison with the full header line.
    EXPECT_EQ(csv_records(t.csv(kTestTitleKey)).front() + "\r\n", session_header());
    EXPECT_FALSE(std::filesystem::exists(t.csv(Game::title_settings().session_name)))
        << "nothing written to the antonym's file";
    // A game of the antonym after switching back goes to the antonym's file.
    ASSERT_TRUE(t.key(InputKind::KeyPress));
    t.choose_by_keys(0);
    ASSERT_EQ(t.game->title_id(), "antonym");
    ASSERT_TRUE(t.key(InputKind::KeyPress));
    scripted_play::answer(*t.game, true);
    ASSERT_TRUE(t.key(InputKind::Escape));
    // One answer and Escape already make a row, so each file now has exactly one: a finished game
    // in the tests' file and a stopped one in the antonym's.
    EXPECT_EQ(t.rows(Game::title_settings().session_name).size(), 1u);
    EXPECT_EQ(t.rows(kTestTitleKey).size(), 1u);
}

TEST(Titles, TheRecordsScreenReadsTheCurrentTitlesFile) {
    TitledGame t;
    t.choose_by_keys(1);
    ASSERT_TRUE(t.key(InputKind::KeyPress));
    scripted_play::answer(*t.game, true);
    ASSERT_TRUE(t.key(InputKind::Escape));  // a stopped row in the tests' title's file
    ASSERT_TRUE(t.key(InputKind::RecordsKey));
    EXPECT_EQ(t.game->fields().records.sessions, 1);
    // Closes the records screen, since the chooser opens from the menu.
    ASSERT_TRUE(t.key(InputKind::Escape));
    t.choose_by_keys(0);
    ASSERT_TRUE(t.key(InputKind::RecordsKey));
    EXPECT_EQ(t.game->fields().records.sessions, 0) << "the antonym's file holds no row";
}

TEST(Titles, TheRememberedTitleIsTheFirstOneShown) {
    struct Case {
        std::string file;  // the settings file's text; "-" for no file
        std::string id;    // the title the next run starts with
    };
    // An id that is not in the list, an empty one and a line without an equals sign all fall back
    // to the first title, as does a missing file. A line for another setting does not hide the
    // title's line.
    const std::vector<Case> cases = {
        {"-", "antonym"},
        {"title=antonym\n", "antonym"},
        {"title=tests_title\n", kTestTitleId},
        {"speech=on\ntitle=tests_title\n", kTestTitleId},
        {"title=nothing_listed\n", "antonym"},
        {"title=\n", "antonym"},
        {"garbage without an equals sign\n", "antonym"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path dir = make_temp_dir("remembered");
        // The stream is a temporary and closes at the end of this statement, so the whole text is
        // in the file before the game reads it.
        if (c.file != "-") std::ofstream(dir / DEVICE_SETTINGS_FILE, std::ios::binary) << c.file;
        TitledGame t({1440, 900}, dir);
        EXPECT_EQ(t.game->title_id(), c.id) << c.file;
        EXPECT_EQ(t.game->settings().session_name,
                  c.id == "antonym" ? Game::title_settings().session_name : std::string(kTestTitleKey))
            << c.file;
    }
    // A choice made in one run is the next run's start.
    TitledGame t;
    t.choose_by_keys(1);
    // Same folder, new game: the only thing that carries the choice over is what the first game
    // wrote there.
    t.make({1440, 900});
    EXPECT_EQ(t.game->title_id(), kTestTitleId);
    EXPECT_EQ(t.game->texts().get_title(), kTestTitleHeading);
    EXPECT_EQ(t.game->fields().state, GAME_STATES::MENU);
}

TEST(Titles, SharedTextsFillWhatATitleLacksAndATitlesOwnWins) {
    // The shared list holds one key the title also has, controls, and two it lacks, so both the
    // fallback and the title's precedence show. A key in neither comes back as itself.
    TitleTexts texts(std::make_unique<TestTitleTexts>(),
                     {{"press_g", "G: 다른 게임"}, {"controls", "(shared)"}, {"titles_heading", "무엇을 할까요?"}});
    EXPECT_EQ(texts.get_text("press_g"), "G: 다른 게임");
    EXPECT_EQ(texts.get_text("titles_heading"), "무엇을 할까요?");
    EXPECT_EQ(texts.get_text("controls"), kTestTitleSubtitle) << "the title's own text wins";
    EXPECT_EQ(texts.get_text("no_such_key"), "no_such_key");
    // The program's list gives every shared text the screens ask for.
    const TitleList list = title_program().titles;
    for (const char* key : {"press_g", "titles_heading", "titles_hint"}) {
        // The lookup gives a null pointer for a missing key, so it is checked before the text is
        // read.
        const std::string* text = find_text(list.shared_texts, key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
    EXPECT_EQ(*find_text(list.shared_texts, "press_g"), "G: 다른 게임");
    EXPECT_EQ(*find_text(list.shared_texts, "titles_heading"), "무엇을 할까요?");
}

TEST(Titles, EveryListedTitleHasAnIdANameALineAndItsOwnSessionKey) {
    TitleList list = title_program().titles;
    list.titles.push_back(test_title());
    std::vector<std::string> keys;
    for (const TitleDescriptor& t : list.titles) {
        EXPECT_FALSE(t.id.empty());
        for (const char c : t.id) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << t.id;
        EXPECT_FALSE(t.name.empty()) << t.id;
        EXPECT_FALSE(t.line.empty()) << t.id;
        // The loop variable is a reference into the vector, so subtracting the start gives the
        // title's position. Two titles with the same id could not both be found at their own
        // positions, so one of them would fail here.
        EXPECT_EQ(list.index_of(t.id), static_cast<int>(&t - list.titles.data())) << "ids are unique";
        keys.push_back(t.make_parts().settings.session_name);
    }
    // Compares each pair once. Two titles with the same key would write their games into one file
    // and mix their records.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]);
    EXPECT_EQ(list.titles.front().id, "antonym");
    EXPECT_EQ(list.titles.front().name, "반대말 찾기");
}

// --- pixels ------------------------------------------------------------------------

class TitlesScreen : public ::testing::TestWithParam<ScreenSize> {};

INSTANTIATE_TEST_SUITE_P(BothScreens, TitlesScreen, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return size_name(info.param); });

TEST_P(TitlesScreen, MenuShowsTheChooserButtonOnlyWithMoreThanOneTitle) {
    const ScreenSize size = GetParam();
    HeadlessGame single(size);
    single.game->request_redraw();
    single.game->draw();
    TitledGame two(size);
    const SurfacePtr menu = two.frame();
    const TitleConstants& k = two.game->constants();
    const Rect button = menu_titles_button(k);
    const Rect records = menu_records_button(k);
    // The mirror of the records button: same size and margin, on the left.
    EXPECT_EQ(button.width, records.width);
    EXPECT_EQ(button.height, records.height);
    EXPECT_EQ(button.y, records.y);
    // The gap between the records button and the right edge must equal the gap between this button
    // and the left edge: if records ends 30 pixels before the edge, this one starts at 30.
    EXPECT_EQ(button.x, k.screen_width - records.right());
    EXPECT_EQ(ink_in(single.game->screen(), button.inflate(8, 8), k.colors.BACKGROUND), 0)
        << "one title: nothing there";
    EXPECT_EQ(panel_mismatches(menu.get(), button, 18, 3, k.colors.WHITE, k.colors.PANEL_BORDER, k.colors.BACKGROUND,
                               {button.inflate(-12, -12)}),
              0);
    EXPECT_GT(count_color(menu.get(), button.inflate(-12, -12), k.colors.BLACK), 50) << "its label";
    // Elsewhere the menu is the one-title menu, pixel for pixel.
    SurfacePtr rest_single(SDL_ConvertSurface(single.game->screen(), single.game->screen()->format, 0));
    SurfacePtr rest_two(SDL_ConvertSurface(menu.get(), menu->format, 0));
    // Reaches 8 pixels beyond the button on each side, hence 16 more in width and height. The same
    // area is painted over in copies of both menus, so that the button is the one difference left
    // out of the comparison.
    const SDL_Rect cover{button.x - 8, button.y - 8, button.width + 16, button.height + 16};
    SDL_FillRect(rest_single.get(), &cover, 0);
    SDL_FillRect(rest_two.get(), &cover, 0);
    EXPECT_TRUE(same_pixels(rest_single.get(), rest_two.get()));
}

TEST_P(TitlesScreen, ChooserShowsOneCardPerTitleWithTheFocusRingOnTheFocusedOne) {
    const ScreenSize size = GetParam();
    TitledGame t(size);
    ASSERT_TRUE(t.key(InputKind::TitlesKey));
    const TitleConstants& k = t.game->constants();
    // Taken once, before the focus moves, and its rectangles are used for both frames: the cards
    // stay where they are, and only the ring changes place.
    const FrameView view = t.game->frame_view();
    ASSERT_TRUE(view.titles);
    ASSERT_EQ(view.titles->cards.size(), 2u);
    EXPECT_EQ(view.titles->cards[0].name, "반대말 찾기");
    EXPECT_EQ(view.titles->cards[1].name, kTestTitleName);
    EXPECT_EQ(view.titles->heading, "무엇을 할까요?");
    const SurfacePtr first = t.frame();
    std::vector<Rect> allowed;
    for (const TitleCardView& card : view.titles->cards) {
        // Every card on screen, its name and line inside it.
        EXPECT_GE(card.rect.x, 0);
        EXPECT_LE(card.rect.right(), k.screen_width);
        EXPECT_GT(ink_in(first.get(), card.rect.inflate(-20, -20), k.colors.WHITE), 200) << card.name;
        allowed.push_back(card.rect.inflate(16, 16));
    }
    // The heading above the cards and the hint below them: ink there and
    // nowhere else.
    const Rect heading{0, 0, k.screen_width, view.titles->cards.front().rect.y - 16};
    const Rect hint{0, view.titles->cards.back().rect.bottom() + 16, k.screen_width,
                    k.screen_height - view.titles->cards.back().rect.bottom() - 16};
    EXPECT_GT(ink_in(first.get(), heading, k.colors.BACKGROUND), 500);
    EXPECT_GT(ink_in(first.get(), hint, k.colors.BACKGROUND), 200);
    allowed.push_back(heading);
    allowed.push_back(hint);
    // With the cards, the heading and the hint allowed for, a single stray pixel anywhere else
    // fails the test.
    EXPECT_EQ(ink_outside(first.get(), allowed, k.colors.BACKGROUND), 0);
    // The ring: round the first card, then (after Down) round the second.
    auto ring = [&](const SDL_Surface* s, int i) {
        const Rect r = view.titles->cards[static_cast<std::size_t>(i)].rect;
        return count_color(s, r.inflate(14, 14), k.colors.ACCENT) - count_color(s, r.inflate(-2, -2), k.colors.ACCENT);
    };
    EXPECT_GT(ring(first.get(), 0), 400);
    EXPECT_EQ(ring(first.get(), 1), 0);
    t.key(InputKind::Arrow, SDLK_DOWN);
    const SurfacePtr second = t.frame();
    EXPECT_EQ(ring(second.get(), 0), 0);
    EXPECT_GT(ring(second.get(), 1), 400);
    // A press on the second card chooses it.
    const Rect card = view.titles->cards[1].rect;
    // The click goes through the event queue and handle_events, unlike the keys in these tests, so
    // the path from a pointer event to the card under it is covered too.
    push_click(card.centerx(), card.centery());
    t.game->handle_events();
    EXPECT_EQ(t.game->title_id(), kTestTitleId);
}

TEST_P(TitlesScreen, TheMenuAfterASwitchIsTheMenuOfARunStartedWithThatTitle) {
    const ScreenSize size = GetParam();
    TitledGame switched(size);
    const SurfacePtr before = switched.frame();
    const long frames_before = switched.game->composed_frames();
    switched.choose_by_keys(1);
    switched.game->draw();
    // The chooser was opened and left without a draw in between, so one draw must make exactly one
    // new frame. It is counted before frame() is called, which asks for a redraw of its own.
    EXPECT_EQ(switched.game->composed_frames(), frames_before + 1) << "the switch composes the new menu";
    const SurfacePtr after = switched.frame();
    EXPECT_FALSE(same_pixels(before.get(), after.get()));

    const std::filesystem::path dir = make_temp_dir("started");
    std::ofstream(dir / DEVICE_SETTINGS_FILE, std::ios::binary) << "title=tests_title\n";
    TitledGame started(size, dir);
    ASSERT_EQ(started.game->title_id(), kTestTitleId);
    const SurfacePtr fresh = started.frame();
    // The switched game and the freshly started one must agree in each pixel, so anything left
    // over from the first title, such as an old heading, would show.
    EXPECT_TRUE(same_pixels(after.get(), fresh.get()));
}

TEST(Titles, WithOneTitleOrThePagesOwnChooserTheMenuHasNoWayIntoTheChooser) {
    struct Case {
        std::string what;
        bool list_two;
        bool on_screen;
        bool chooser;  // G and the button lead into the chooser
    };
    for (const Case& c : {Case{"one title", false, true, false}, Case{"two titles", true, true, true},
                          Case{"two titles, the page's chooser", true, false, false}}) {
        HeadlessGame h;
        ChoiceGame& g = *h.game;
        // The second argument is the index of the title to begin with, here the first. Without
        // this call the game has the single title it was made with.
        if (c.list_two) g.set_titles(titles_with_test_title(), 0);
        g.set_chooser_on_screen(c.on_screen);
        // An empty rectangle in the frame's view means that no button is offered.
        EXPECT_EQ(g.frame_view().title_button.empty(), !c.chooser) << c.what;
        EXPECT_EQ(g.handle_input(Input{InputKind::TitlesKey}), c.chooser) << c.what;
        EXPECT_EQ(g.fields().state, c.chooser ? GAME_STATES::TITLES : GAME_STATES::MENU) << c.what;
        // Back to the menu, so that the press below begins from the same screen in all three
        // cases.
        if (c.chooser) g.handle_input(Input{InputKind::Escape});
        // The place is worked out from the constants alone, so the press falls on the same spot
        // whether or not a button is there.
        const Rect b = menu_titles_button(g.constants());
        Input press{InputKind::PointerPress};
        press.x = b.centerx();
        press.y = b.centery();
        ASSERT_TRUE(g.handle_input(press)) << c.what;
        EXPECT_EQ(g.fields().state, c.chooser ? GAME_STATES::TITLES : GAME_STATES::PLAYING)
            << c.what << ": without the button a press there starts, as anywhere on the menu";
        // The page's choice switches whenever the title is listed.
        HeadlessGame page;
        if (c.list_two) page.game->set_titles(titles_with_test_title(), 0);
        page.game->set_chooser_on_screen(c.on_screen);
        Input choice{InputKind::PageTitle};
        choice.title = kTestTitleId;
        // The page's own choice depends on the list only, so it works with the on-screen chooser
        // turned off. Without a list it is refused, and the title id stays empty.
        EXPECT_EQ(page.game->handle_input(choice), c.list_two) << c.what;
        EXPECT_EQ(page.game->title_id(), c.list_two ? kTestTitleId : "") << c.what;
    }
}

// Every listed title's own menu lines (its name and its subtitle, which are
// longer than the antonym's) keep clear of the two buttons drawn over the
// menu (the reading-aloud switch and the chooser's button) at both screen
// sizes: no letter of them falls under a button.
TEST_P(TitlesScreen, EveryTitlesMenuLinesKeepClearOfTheMenusButtons) {
    const ScreenSize size = GetParam();
    const TitleConstants k = title_constants_for(size);
    const TitleList list = title_program().titles;
    // Keeps the loop from passing on a list that has become too short to test the longer names.
    ASSERT_GE(list.titles.size(), 3u);
    for (const TitleDescriptor& title : list.titles) {
        TitleParts parts = title.make_parts();
        SurfacePtr menu(SDL_CreateRGBSurfaceWithFormat(0, k.screen_width, k.screen_height, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(menu);
        // Ink is counted as pixels that differ from the background, so the surface must be filled
        // with that colour before anything is drawn.
        SDL_FillRect(menu.get(), nullptr, SDL_MapRGB(menu->format, k.colors.BACKGROUND.r, k.colors.BACKGROUND.g,
                                                     k.colors.BACKGROUND.b));
        {
            // Only the menu's own drawing runs here, without a game around it, so the buttons are
            // absent and ink found in their places must come from the menu's lines. The renderer
            // is gone before the pixels are counted.
            UIRenderer ui(menu.get(), *parts.texts, k);
            ui.draw_menu();
        }
        for (const Rect& button : {menu_speech_button(k), menu_titles_button(k)})
            EXPECT_EQ(ink_in(menu.get(), button.inflate(2, 2), k.colors.BACKGROUND), 0)
                << title.id << " at " << size.width << "x" << size.height << ": ink under the button at x "
                << button.x << ", y " << button.y;
    }
}
