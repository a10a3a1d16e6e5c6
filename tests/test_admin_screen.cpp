// The care worker's screen driven by the inputs the flow hands it, over a
// real folder of the session files: names added (one through the input
// method's composition), refused with their reasons, renamed and removed
// with their games' files; the code set twice and asked; everyone's records
// by title and one player's chart; the merged file's path shown. Then the
// drawing on real SDL surfaces: the composition's underline, the focus
// ring, the overview's rows and trends.
#include "engine/admin_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/admin_draw.h"
#include "engine/records_screen.h"
#include "engine/title_entry.h"
#include "engine/title_list.h"
#include "shared/code_hash.h"
#include "shared/session_row.h"
#include "shared/texts.h"
#include "shared/utf8.h"
#include "support/pixel_support.h"
#include "support/stored_code.h"
#include "support/temp_dir.h"
#include "support/undeletable.h"
#include "titles/antonym/constants.h"
#include "titles/antonym/language.h"

using namespace larnivo;
using namespace pixel_support;

namespace {

namespace fs = std::filesystem;

// The date fixes the calendar the other tests count on: with today on Wednesday 16 December, this
// week's games in the records test fall on the 14th and 15th, and the merged file's name ends in
// 2026-12-16.
LocalMicros fixed_now() { return local_micros(2026, 12, 16, 9, 30, 5); }  // a Wednesday

std::unique_ptr<TitleTexts> series_texts() {
    return std::make_unique<TitleTexts>(std::make_unique<LanguageManager>(), title_program().titles.shared_texts);
}

// A game of `key` started at `start`, `right` and `wrong` answers, 5 minutes.
SessionRecord game(LocalMicros start, int right, int wrong, const std::string& key = "mirdal_59_antonym") {
    SessionRecord r;
    r.game = key;
    r.status = "completed";
    r.started_at = start;
    r.duration_seconds = 300;
    // The end is worked out from the start and the duration, so the three fields agree: a game
    // started at 10:00:00 ends at 10:05:00.
    r.ended_at = start + 300 * kMicrosPerSecond;
    r.correct = right;
    r.wrong = wrong;
    r.score = right;
    return r;
}

// Holds everything the screen under test is connected to. The roster is a real one on a temporary
// folder, while the code's hash, the rows of the records and the success of a save or an export
// are plain fields that a test sets. Tests act through send and press and read the result back
// from view(), the roster or the disk.
class AdminScreenTest : public TempDirTest {
protected:
    // The order matters: the temporary folder has to be there before the roster is opened on root,
    // and make_screen takes the roster, the constants and the texts, so it comes last.
    void SetUp() override {
        TempDirTest::SetUp();
        texts = series_texts();
        constants = title_constants_for(ScreenSize{1440, 900});
        roster = std::make_unique<PlayerRoster>(root, fixed_now);
        make_screen();
    }

    // Builds a new screen over the fixture's present state. The context holds a bare pointer to
    // the roster, so whoever replaces the roster has to call this again before using the screen;
    // the old screen would still point at the deleted one. The constants are also taken here,
    // which is why a change of size is followed by another call.
    void make_screen() {
        AdminContext context;
        context.roster = roster.get();
        // The callbacks capture the fixture, not its values, so a test may change stored_code, the
        // rows or the switches after the screen is made and the next call sees the change.
        context.load_code_hash = [this] { return stored_code; };
        // An empty hash means that the code is taken away, and is stored as no value at all. With
        // code_saves off it returns before touching stored_code, so a refused save leaves the
        // earlier code in force.
        context.save_code_hash = [this](const std::string& hash) {
            if (!code_saves) return false;
            stored_code = hash.empty() ? std::nullopt : std::optional<std::string>(hash);
            return true;
        };
        context.title_ids = {"antonym", "synonym"};
        context.title_names = {"반대말 찾기", "비슷한말 찾기"};
        context.current_title = 0;
        // Notes each title asked for, so a test can tell which titles were loaded and in what
        // order. The rows are copied out at each call: a test has to fill them before the page or
        // tab that loads them is pressed.
        context.load_rows = [this](const std::string& id) {
            loaded_titles.push_back(id);
            return id == "antonym" ? antonym_rows : synonym_rows;
        };
        // Unless told to fail, this does the real export: it goes through the session files under
        // root for both game keys, and takes nothing from antonym_rows or synonym_rows. A test
        // that wants rows in the merged file has to write them with write_games first.
        context.export_all = [this]() -> std::optional<std::string> {
            if (!export_writes) return std::nullopt;
            return export_all_records(root, *roster, {"mirdal_59_antonym", "mirdal_60_synonym"}, "손님", fixed_now());
        };
        context.clock = fixed_now;
        screen = std::make_unique<AdminScreen>(context, constants, *texts);
    }

    std::string text(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values = {}) {
        return fill_text(texts->get_text(key), values);
    }

    // Drops what handle returns. A test that needs to know whether the screen is still open after
    // an input builds the Input itself and calls handle, or asks is_open afterwards.
    void send(InputKind kind, const std::string& typed = {}, SDL_Keycode key = 0) {
        Input in{kind};
        in.text = typed;
        in.key = key;
        screen->handle(in);
    }
    void type(const std::string& typed) { send(InputKind::TextInput, typed); }
    // Each call hands over the whole composition so far, not an addition to it: after "ㅂ", "바" and
    // "박" the screen shows just "박".
    void compose(const std::string& typed) { send(InputKind::TextEditing, typed); }
    void enter() { send(InputKind::KeyPress, {}, SDLK_RETURN); }

    // Looks the id up in a fresh view, or gives nullptr when the present page has no such target.
    // The pointer leads into one view shared by all calls, so it holds until the next call of
    // target or press; copy what is needed before that.
    const AdminTarget* target(const std::string& id) const {
        static AdminView kept;
        kept = screen->view();
        for (const AdminTarget& t : kept.targets)
            if (t.id == id) return &t;
        return nullptr;
    }
    // A click in the middle of the target; false when it is not on screen.
    bool press(const std::string& id) {
        const AdminTarget* t = target(id);
        if (!t) return false;
        // The click carries a point and no id, so it goes through the screen's own search for the
        // target under it. The true returned at the end says that a target was there to click, not
        // that the click had the wished effect; callers check the page or the message for that.
        Input in{InputKind::PointerPress};
        in.x = t->rect.centerx();
        in.y = t->rect.centery();
        screen->handle(in);
        return true;
    }
    // Looks through the roster by exact name and gives an empty string when nobody has it. After a
    // rename the old name finds nothing, so tests that rename or remove take the id beforehand.
    std::string id_of(const std::string& name) const {
        for (const Player& p : roster->players())
            if (p.name == name) return p.id;
        return {};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Player& p : roster->players()) out.push_back(p.name);
        return out;
    }
    // Adds a player the way a care worker does, so it needs the main page open and leaves the new
    // player chosen. A test that wants nobody chosen opens the screen again afterwards. A failed
    // ASSERT here ends this helper but not the test that called it, and the screen's message is
    // printed to show why the name was refused.
    void add(const std::string& name) {
        ASSERT_TRUE(press("add"));
        type(name);
        enter();
        ASSERT_EQ(screen->page(), AdminPage::Main) << screen->view().message;
    }
    // Writes a whole session file with its header and `rows` finished games of 8 right and 2 wrong
    // for one player and one game key. The folder is made first, since a player who hasn't played
    // may not have one.
    void write_games(const std::string& id, const std::string& key, int rows) {
        const fs::path file = roster->folder_of(id) / session_file_name(key);
        fs::create_directories(file.parent_path());
        std::string body = session_header();
        for (int i = 0; i < rows; ++i) {
            SessionRow row;
            row.game = key;
            row.status = "completed";
            // The remainder keeps the day to one digit after the "1": rows 0 to 5 fall on the 10th
            // to the 15th, row 6 on the 10th again. So any number of rows gives real dates, all
            // before the fixed today.
            row.started_at = "2026-12-1" + std::to_string(i % 6) + "T10:00:00";
            row.ended_at = "2026-12-1" + std::to_string(i % 6) + "T10:05:00";
            row.duration_seconds = 300;
            row.language = "ko";
            row.correct_actions = 8;
            row.wrong_actions = 2;
            row.score = 8;
            body += session_record(row);
        }
        write_whole_file(file, body);
    }

    // The order of these fields counts, as they are destroyed from the last to the first: the
    // screen goes before the roster, the constants and the texts it was made from.
    std::unique_ptr<TitleTexts> texts;
    TitleConstants constants;
    std::unique_ptr<PlayerRoster> roster;
    std::unique_ptr<AdminScreen> screen;
    // Holds the hash the screen handed over, not the digits. No value means that no code is set,
    // and the screen then opens straight on the players.
    std::optional<std::string> stored_code;
    // Set to false, these two switches make the next save of the code or the next export fail,
    // which is how the tests reach the failure messages without harming the disk.
    bool code_saves = true;
    bool export_writes = true;
    std::vector<PlayerRows> antonym_rows;
    std::vector<PlayerRows> synonym_rows;
    std::vector<std::string> loaded_titles;
};

}  // namespace

TEST_F(AdminScreenTest, WithoutACodeItOpensOnThePlayersAndSaysThereAreNone) {
    screen->open();
    EXPECT_TRUE(screen->is_open());
    EXPECT_EQ(screen->page(), AdminPage::Main);
    const AdminView v = screen->view();
    EXPECT_EQ(v.heading, "관리 화면");
    EXPECT_EQ(v.empty_note, text("admin_none"));
    std::vector<std::string> labels;
    for (const AdminTarget& t : v.targets) labels.push_back(t.label);
    // The whole list is compared, in order, so it also proves that an empty roster brings no
    // player lines and no buttons for turning pages.
    EXPECT_EQ(labels, (std::vector<std::string>{"사람 더하기", "이름 바꾸기", "지우기", "모두의 기록", "암호 정하기", "닫기"}));
    ASSERT_GE(v.focus, 0);
    EXPECT_EQ(v.targets[v.focus].id, "add");
    // Escape on the main page closes the screen.
    Input escape{InputKind::Escape};
    // The false returned by handle is the sign to the caller that the screen has closed.
    EXPECT_FALSE(screen->handle(escape));
    EXPECT_FALSE(screen->is_open());
}

// The file holds one good line and one without the needed fields. The good player has to be kept
// and shown, and the damage reported once the list can be seen: at once without a code, but after
// the right digits when a code is set.
TEST_F(AdminScreenTest, AListReadInPartSaysSoWhenTheListIsInSight) {
    write_whole_file(root / PLAYERS_FILE,
                     "id,name,created_at\r\nabcd1234,김영희,2026-12-01T10:00:00\r\nbroken line\r\n");
    for (bool with_code : {false, true}) {
        SCOPED_TRACE(with_code);
        // The roster reads its list when it is made, so each round makes a new one from the
        // damaged file, and then a new screen that points at it.
        roster = std::make_unique<PlayerRoster>(root, fixed_now);
        ASSERT_EQ(roster->damaged_lines(), 1);
        stored_code = with_code ? hash_code("2580") : std::nullopt;
        make_screen();
        screen->open();
        if (with_code) {
            EXPECT_EQ(screen->view().message, "") << "not before the code";
            // Four digits are enough: the code is checked as the fourth arrives, with no Return.
            type("2580");
        }
        ASSERT_EQ(screen->page(), AdminPage::Main);
        EXPECT_EQ(screen->view().message, text("players_damaged"));
        EXPECT_TRUE(screen->view().message_is_error);
        ASSERT_EQ(screen->view().targets.front().label, "김영희");
    }
}

TEST_F(AdminScreenTest, TwoNamesAddedOneTypedThroughTheInputMethodsComposition) {
    screen->open();
    ASSERT_TRUE(press("add"));
    EXPECT_EQ(screen->page(), AdminPage::NameEntry);
    EXPECT_TRUE(screen->wants_text_input());
    EXPECT_EQ(screen->view().lines, (std::vector<std::string>{text("name_add_prompt")}));
    // The place given to the input method is the box where the name is shown, so the two have to
    // move together if the layout changes.
    EXPECT_EQ(screen->text_input_rect(), screen->view().text_box);
    type("김영희");
    enter();
    EXPECT_EQ(screen->page(), AdminPage::Main);
    EXPECT_FALSE(screen->wants_text_input());
    EXPECT_EQ(screen->view().message, "김영희 님을 더했습니다.");
    EXPECT_FALSE(screen->view().message_is_error);

    // The second name syllable by syllable, as an input method hands it over:
    // the composition shows after the committed text and is not kept until
    // it is committed; Return with a syllable still composed takes it too.
    ASSERT_TRUE(press("add"));
    // The box starts empty again; nothing of the first name is carried into the second entry.
    EXPECT_EQ(screen->view().text, "");
    compose("ㅂ");
    compose("바");
    compose("박");
    EXPECT_EQ(screen->view().text, "");
    EXPECT_EQ(screen->view().composition, "박");
    type("박");
    EXPECT_EQ(screen->view().text, "박");
    EXPECT_EQ(screen->view().composition, "");
    compose("ㅊ");
    compose("처");
    compose("철");
    // Backspace while composing is the input method's: the text stays.
    send(InputKind::Backspace);
    EXPECT_EQ(screen->view().text, "박");
    type("철");
    compose("ㅅ");
    compose("수");
    EXPECT_EQ(screen->view().text, "박철");
    EXPECT_EQ(screen->view().composition, "수");
    // A space typed arrives as text; its key press does nothing more.
    send(InputKind::KeyPress, {}, SDLK_SPACE);
    EXPECT_EQ(screen->page(), AdminPage::NameEntry);
    // The committed text is "박철" and "수" is still being composed. Return joins the two, so the
    // player is saved as "박철수" and the last syllable isn't lost.
    enter();
    EXPECT_EQ(screen->page(), AdminPage::Main);
    EXPECT_EQ(screen->view().message, "박철수 님을 더했습니다.");

    EXPECT_EQ(names(), (std::vector<std::string>{"김영희", "박철수"}));
    // On disk, read by a roster of its own.
    const PlayerRoster again(root, fixed_now);
    ASSERT_EQ(again.players().size(), 2u);
    EXPECT_EQ(again.players()[1].name, "박철수");
    // The new player is the chosen one, on the list.
    const AdminView v = screen->view();
    int chosen = 0;
    for (const AdminTarget& t : v.targets)
        if (t.kind == AdminTarget::Kind::Player && t.selected) {
            ++chosen;
            EXPECT_EQ(t.label, "박철수");
        }
    EXPECT_EQ(chosen, 1);
}

TEST_F(AdminScreenTest, RefusedNamesSayWhyAndKeepWhatWasTyped) {
    screen->open();
    add("김영희");
    struct Case {
        std::string typed;
        std::string key;
    };
    // Each typed name is paired with the key of the message it must bring. Spaces at the ends
    // don't count when the name is judged, so three spaces are an empty name and " 김영희 " is the
    // one already taken. A tab inside a name is refused as a character, and the guest's name can't
    // be given to a player.
    const std::vector<Case> cases{
        {"", "name_empty"},
        {"   ", "name_empty"},
        {"김영희", "name_taken"},
        {" 김영희 ", "name_taken"},
        {"손님", "name_reserved"},
        {"가\t나", "name_bad_character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " <" + c.typed + ">");
        ASSERT_TRUE(press("add"));
        type(c.typed);
        enter();
        EXPECT_EQ(screen->page(), AdminPage::NameEntry);
        EXPECT_EQ(screen->view().message, text(c.key));
        EXPECT_TRUE(screen->view().message_is_error);
        // The box keeps the exact text, with its outer spaces, even though the name was judged
        // without them; the care worker corrects it instead of typing it again.
        EXPECT_EQ(screen->view().text, c.typed);
        // Leaving by the cancel button gives the next case an empty box. Without it the refused
        // text would still be there and the cases would run together.
        EXPECT_TRUE(press("cancel"));
        EXPECT_EQ(screen->page(), AdminPage::Main);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"김영희"}));
}

TEST_F(AdminScreenTest, NeverMoreThanTwelveCharactersAreKept) {
    screen->open();
    ASSERT_TRUE(press("add"));
    type("가나다라마바사아자차카");  // 11
    EXPECT_EQ(screen->view().message, "");
    type("타파");  // one too many: the first is kept, and the screen says why
    EXPECT_EQ(screen->view().text, "가나다라마바사아자차카타");
    EXPECT_EQ(screen->view().message, text("name_too_long"));
    // A box already full takes nothing more, and what is in it stays as it was.
    type("하");
    EXPECT_EQ(screen->view().text, "가나다라마바사아자차카타");
    // Backspace takes one whole character (three bytes here).
    send(InputKind::Backspace);
    EXPECT_EQ(screen->view().text, "가나다라마바사아자차카");
    type("\xF0\x9F\x98\x80");  // one character of four bytes
    EXPECT_EQ(screen->view().text, "가나다라마바사아자차카\xF0\x9F\x98\x80");
    // Two steps back from twelve: the first removes the whole four-byte character and leaves
    // eleven, the second removes "카" and leaves ten. A deletion counted in bytes would leave
    // broken text here.
    send(InputKind::Backspace);
    send(InputKind::Backspace);
    EXPECT_EQ(screen->view().text, "가나다라마바사아자차");
    enter();
    EXPECT_EQ(names(), (std::vector<std::string>{"가나다라마바사아자차"}));
}

TEST_F(AdminScreenTest, RenameAndRemoveAskForAPlayerFirst) {
    screen->open();
    add("김영희");
    // Adding chose her; a fresh opening chooses nobody.
    screen->open();
    // Both actions need a chosen player. Without one they stay on the main page and say so,
    // instead of falling back on the line that happens to have the focus.
    for (const char* action : {"rename", "remove"}) {
        SCOPED_TRACE(action);
        ASSERT_TRUE(press(action));
        EXPECT_EQ(screen->page(), AdminPage::Main);
        EXPECT_EQ(screen->view().message, text("admin_pick_first"));
        EXPECT_TRUE(screen->view().message_is_error);
    }
}

// The id names the player's folder and the targets on screen, so a rename may change the name but
// not the id or the place in the list. The checks therefore go through roster->find(id), not
// through the name.
TEST_F(AdminScreenTest, RenameStartsFromTheNameAndKeepsTheId) {
    screen->open();
    add("김영희");
    add("박철수");
    const std::string id = id_of("김영희");
    screen->open();
    ASSERT_TRUE(press("player:" + id));
    ASSERT_TRUE(press("rename"));
    EXPECT_EQ(screen->page(), AdminPage::NameEntry);
    EXPECT_EQ(screen->view().heading, "이름 바꾸기");
    EXPECT_EQ(screen->view().lines, (std::vector<std::string>{"김영희 님의 새 이름을 쓰세요. 12글자까지 쓸 수 있습니다."}));
    EXPECT_EQ(screen->view().text, "김영희");
    // The box opens with the old name in it, so one step back and one syllable are enough: "김영희"
    // loses "희" and gains "순".
    send(InputKind::Backspace);
    type("순");
    // Another player's name is refused; her own (unchanged) would be taken.
    enter();
    EXPECT_EQ(screen->view().message, "이름을 바꿨습니다: 김영순");
    EXPECT_EQ(roster->find(id)->name, "김영순");
    EXPECT_EQ(names(), (std::vector<std::string>{"김영순", "박철수"}));

    // The renamed player is still the chosen one, so rename can be pressed again without choosing
    // her first.
    ASSERT_TRUE(press("rename"));
    // Three steps back empty the box of "김영순" before the other player's name is typed into it.
    for (int i = 0; i < 3; ++i) send(InputKind::Backspace);
    type("박철수");
    enter();
    EXPECT_EQ(screen->view().message, text("name_taken"));
    EXPECT_EQ(roster->find(id)->name, "김영순");
}

TEST_F(AdminScreenTest, ArrowsMoveTheFocusAndChooseTheLineUnderIt) {
    screen->open();
    add("김영희");
    add("박철수");
    screen->open();
    AdminView v = screen->view();
    ASSERT_EQ(v.targets[v.focus].id, "player:" + id_of("김영희")) << "the first line has the focus";
    Input down{InputKind::Arrow};
    down.key = SDLK_DOWN;
    screen->handle(down);
    v = screen->view();
    EXPECT_EQ(v.targets[v.focus].id, "player:" + id_of("박철수"));
    EXPECT_TRUE(v.targets[v.focus].selected);
    // Down moves inside the list and takes the choice with it; Right leaves the list for the
    // buttons. The choice stays on the second player, which the last check of this test relies on.
    Input right{InputKind::Arrow};
    right.key = SDLK_RIGHT;
    screen->handle(right);
    v = screen->view();
    EXPECT_EQ(v.targets[v.focus].kind, AdminTarget::Kind::Button);
    // Tab goes round the targets in order.
    Input tab{InputKind::Arrow};
    tab.key = SDLK_TAB;
    const int before = v.focus;
    screen->handle(tab);
    // The remainder covers the last target, from which Tab goes back to the first: with eight
    // targets, 7 is followed by 0.
    EXPECT_EQ(screen->view().focus, (before + 1) % static_cast<int>(v.targets.size()));
    // The focus on 지우기, Space: the chosen player's removal is asked.
    while (screen->view().targets[screen->view().focus].id != "remove") screen->handle(tab);
    send(InputKind::KeyPress, {}, SDLK_SPACE);
    EXPECT_EQ(screen->page(), AdminPage::ConfirmRemove);
    EXPECT_EQ(screen->view().lines[0], "박철수 님을 지울까요?");
}

// Removal is asked about before it is done. The test goes through the question twice, once left by
// its first focus and once confirmed, and looks at the roster, the player's folder and a newly
// read list each time it matters.
TEST_F(AdminScreenTest, RemovalCountsTheGamesAndDeletesThePlayersFolder) {
    screen->open();
    add("김영희");
    add("박철수");
    const std::string id = id_of("김영희");
    // The games are spread over two files, so the five in the question can come only from adding
    // the files of both titles: 3 and 2.
    write_games(id, "mirdal_59_antonym", 3);
    write_games(id, "mirdal_60_synonym", 2);
    ASSERT_TRUE(press("player:" + id));
    ASSERT_TRUE(press("remove"));
    ASSERT_EQ(screen->page(), AdminPage::ConfirmRemove);
    AdminView v = screen->view();
    EXPECT_EQ(v.lines, (std::vector<std::string>{"김영희 님을 지울까요?",
                                                 "게임 5판의 기록도 함께 지워집니다. 지우면 되살릴 수 없습니다."}));
    // The focus starts on 취소: a press made too soon loses nothing.
    ASSERT_GE(v.focus, 0);
    EXPECT_EQ(v.targets[v.focus].label, "취소");
    enter();
    EXPECT_EQ(screen->page(), AdminPage::Main);
    EXPECT_NE(roster->find(id), nullptr);
    EXPECT_TRUE(fs::exists(roster->folder_of(id)));

    // The button on the main page and the one on the question have the same id. The first press
    // opens the question, the second answers it. She needn't be chosen again, as cancelling kept
    // the choice.
    ASSERT_TRUE(press("remove"));
    ASSERT_TRUE(press("remove"));  // 지우기 on the question
    EXPECT_EQ(screen->page(), AdminPage::Main);
    EXPECT_EQ(screen->view().message, "김영희 님을 지웠습니다.");
    EXPECT_EQ(roster->find(id), nullptr);
    EXPECT_FALSE(fs::exists(roster->folder_of(id)));
    // A roster newly read from disk shows that the list itself was rewritten, not just the copy in
    // memory.
    EXPECT_EQ(PlayerRoster(root, fixed_now).players().size(), 1u);

    // A player without games is asked about in those words.
    ASSERT_TRUE(press("player:" + id_of("박철수")));
    ASSERT_TRUE(press("remove"));
    EXPECT_EQ(screen->view().lines[1], text("remove_no_games"));
    send(InputKind::Escape);
    EXPECT_EQ(screen->page(), AdminPage::Main);
    EXPECT_EQ(names(), (std::vector<std::string>{"박철수"}));
}

TEST_F(AdminScreenTest, AListThatCannotBeWrittenOrAFolderThatCannotBeDeletedChangesNothing) {
    screen->open();
    add("김영희");
    const std::string id = id_of("김영희");
    write_games(id, "mirdal_59_antonym", 2);

    // The list cannot be replaced (a folder stands in its place): the name
    // typed stays in the box, and the screen says nothing changed.
    const fs::path list = root / PLAYERS_FILE;
    const std::string before = read_whole_file(list);
    fs::remove(list);
    // The folder is given something inside, so it can't simply be replaced by a file or deleted as
    // an empty folder. Saving the list has to fail.
    fs::create_directories(list / "blocked");
    ASSERT_TRUE(press("add"));
    type("박철수");
    enter();
    EXPECT_EQ(screen->page(), AdminPage::NameEntry);
    EXPECT_EQ(screen->view().message, text("admin_save_failed"));
    EXPECT_TRUE(screen->view().message_is_error);
    EXPECT_EQ(screen->view().text, "박철수");
    // The roster in memory must not keep a player whom the list on disk doesn't have, or the two
    // would differ until the next start.
    EXPECT_EQ(names(), (std::vector<std::string>{"김영희"}));
    send(InputKind::Escape);
    // The list is put back exactly as it was, because the second half needs a list that can be
    // written: there the failure has to come from the player's file alone.
    fs::remove_all(list);
    write_whole_file(list, before);

    // A file of hers that cannot be deleted: she stays, with her games.
    const fs::path file = roster->folder_of(id) / session_file_name("mirdal_59_antonym");
    testing_support::UndeletableFile hold(file);
    // Where no way is found to hold the file, the rest is skipped; the checks on the list above
    // have been made by then.
    if (!hold.held()) GTEST_SKIP() << "no way to keep a file from deletion here";
    ASSERT_TRUE(press("player:" + id));
    ASSERT_TRUE(press("remove"));
    ASSERT_TRUE(press("remove"));
    EXPECT_EQ(screen->page(), AdminPage::Main);
    EXPECT_EQ(screen->view().message, text("admin_remove_failed"));
    EXPECT_TRUE(screen->view().message_is_error);
    EXPECT_NE(roster->find(id), nullptr);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(AdminScreenTest, TheCodeIsSetTwiceThenAskedAndCleared) {
    screen->open();
    ASSERT_TRUE(press("code"));
    ASSERT_EQ(screen->page(), AdminPage::CodeSet);
    EXPECT_EQ(target("clear"), nullptr) << "no code yet: nothing to clear";
    EXPECT_EQ(screen->view().lines, (std::vector<std::string>{text("code_set_prompt")}));
    // The digits may come in any portions. The fourth one ends the first entry, so after "12" and
    // "34" the boxes are empty again and the prompt asks for the same code once more.
    type("12");
    EXPECT_EQ(screen->view().digits, 2);
    type("34");
    EXPECT_EQ(screen->view().digits, 0);
    EXPECT_EQ(screen->view().lines, (std::vector<std::string>{text("code_set_again")}));
    // A repeat that differs throws away both entries and starts over at the first prompt. Nothing
    // has been stored up to here.
    type("1243");
    EXPECT_EQ(screen->page(), AdminPage::CodeSet);
    EXPECT_EQ(screen->view().message, text("code_set_mismatch"));
    EXPECT_EQ(screen->view().lines, (std::vector<std::string>{text("code_set_prompt")}));
    EXPECT_FALSE(stored_code);

    // Letters are no digits; the keypad's keys are.
    type("1a2");
    send(InputKind::Backspace);
    EXPECT_EQ(screen->view().digits, 1);
    ASSERT_TRUE(press("digit:2"));
    ASSERT_TRUE(press("digit:3"));
    ASSERT_TRUE(press("digit:4"));
    type("1234");
    EXPECT_EQ(screen->page(), AdminPage::Main);
    EXPECT_EQ(screen->view().message, text("code_set_done"));
    ASSERT_TRUE(stored_code);
    EXPECT_FALSE(testing_support::stored_text_shows_code(*stored_code, "1234")) << "only a hash is kept";
    EXPECT_TRUE(code_matches("1234", *stored_code));

    // Next opening asks for it: a wrong one clears the boxes and says so.
    send(InputKind::Escape);
    EXPECT_FALSE(screen->is_open());
    screen->open();
    EXPECT_EQ(screen->page(), AdminPage::CodeAsk);
    EXPECT_FALSE(screen->wants_text_input());
    // Three digits are not judged yet. The fourth makes 9999, which is wrong, and the boxes are
    // emptied for another try on the same page.
    type("999");
    EXPECT_EQ(screen->view().digits, 3);
    type("9");
    EXPECT_EQ(screen->page(), AdminPage::CodeAsk);
    EXPECT_EQ(screen->view().digits, 0);
    EXPECT_EQ(screen->view().message, text("code_wrong"));
    for (const char* d : {"digit:1", "digit:2", "digit:3", "digit:4"}) ASSERT_TRUE(press(d));
    EXPECT_EQ(screen->page(), AdminPage::Main);
    EXPECT_EQ(screen->view().message, "");

    // A failed save changes nothing and says so.
    code_saves = false;
    ASSERT_TRUE(press("code"));
    ASSERT_TRUE(press("clear"));
    EXPECT_EQ(screen->view().message, text("code_save_failed"));
    // The refused save has to leave the code as it was; clearing it on screen before the save
    // succeeded would show a state that isn't stored.
    ASSERT_TRUE(stored_code);
    code_saves = true;
    ASSERT_TRUE(press("code"));
    ASSERT_TRUE(press("clear"));
    EXPECT_EQ(screen->view().message, text("code_cleared"));
    EXPECT_FALSE(stored_code);
    screen->open();
    EXPECT_EQ(screen->page(), AdminPage::Main);

    // Escape on the code's question closes, as 닫기 does.
    ASSERT_TRUE(press("code"));
    // Eight digits in one piece serve both entries: the first four are the code and the other four
    // repeat it, so no digit may be dropped between the two prompts.
    type("55555555");
    ASSERT_TRUE(stored_code);
    screen->open();
    ASSERT_EQ(screen->page(), AdminPage::CodeAsk);
    ASSERT_TRUE(press("close"));
    EXPECT_FALSE(screen->is_open());
    screen->open();
    // Escape has to close the screen even with the entry half done, and must not act as a step
    // back over the two digits.
    type("55");
    Input escape{InputKind::Escape};
    EXPECT_FALSE(screen->handle(escape));
    EXPECT_FALSE(screen->is_open());
}

TEST_F(AdminScreenTest, EveryonesRecordsByTitleWithOnePlayersChart) {
    screen->open();
    add("김영희");
    add("박철수");
    // Monday of the week of the fixed clock. One game that day and one the day after count as this
    // week, and the guest's game seven days earlier counts as last week.
    const LocalMicros monday = local_micros(2026, 12, 14, 10);
    // The games are given out of order, with the oldest last, so the right trend and chart below
    // show that they are put in order by date. The guest is the row with an empty id.
    antonym_rows = {
        {id_of("김영희"), "김영희", {game(monday, 8, 2), game(monday + kMicrosPerDay, 6, 4), game(local_micros(2025, 3, 2, 9), 5, 5)}},
        {id_of("박철수"), "박철수", {}},
        {"", "손님", {game(monday - 7 * kMicrosPerDay, 10, 0)}},
    };
    synonym_rows = {{id_of("김영희"), "김영희", {}}, {id_of("박철수"), "박철수", {}}, {"", "손님", {}}};
    ASSERT_TRUE(press("overview"));
    ASSERT_EQ(screen->page(), AdminPage::Overview);
    AdminView v = screen->view();
    // Opening the table loads the title in front and no other.
    EXPECT_EQ(loaded_titles, (std::vector<std::string>{"antonym"}));
    EXPECT_EQ(v.columns, (std::vector<std::string>{"이름", "이번 주", "지난주", "최근 5판 맞힌 비율", "마지막으로 한 날", "요즘 흐름"}));
    ASSERT_EQ(v.rows.size(), 3u);
    EXPECT_EQ(v.rows[0].name, "김영희");
    EXPECT_EQ(v.rows[0].this_week, "2판, 10분");
    EXPECT_EQ(v.rows[0].last_week, "0판, 0분");
    // The games hold 8, 6 and 5 right answers out of ten each: 19 of 30 is 63.3, shown as 63%.
    // With fewer than five games, all there are go into the share.
    EXPECT_EQ(v.rows[0].recent, "63%");  // 19 of 30
    EXPECT_EQ(v.rows[0].last_played, "12월 15일");
    // One figure for each game, oldest first: 5 of 10 in March 2025, then 8 of 10 on Monday and 6
    // of 10 on Tuesday.
    EXPECT_EQ(v.rows[0].trend, (std::vector<int>{50, 80, 60}));
    EXPECT_EQ(v.rows[1].recent, "없음");
    EXPECT_EQ(v.rows[1].last_played, "아직 안 함");
    EXPECT_EQ(v.rows[2].name, "손님");
    EXPECT_EQ(v.rows[2].last_week, "1판, 5분");
    // The titles as tabs, the current one chosen.
    ASSERT_NE(target("tab:0"), nullptr);
    EXPECT_TRUE(target("tab:0")->selected);
    EXPECT_EQ(target("tab:1")->label, "비슷한말 찾기");

    // The other title: nobody has played it, and the guest without games
    // has no row.
    ASSERT_TRUE(press("tab:1"));
    v = screen->view();
    EXPECT_EQ(loaded_titles.back(), "synonym");
    ASSERT_EQ(v.rows.size(), 2u);
    EXPECT_EQ(v.rows[0].this_week, "0판, 0분");
    EXPECT_TRUE(target("tab:1")->selected);
    ASSERT_TRUE(press("tab:0"));

    // A row: that player's chart, then back to the table.
    ASSERT_TRUE(press("row:0"));
    ASSERT_EQ(screen->page(), AdminPage::PlayerChart);
    v = screen->view();
    EXPECT_EQ(v.heading, "김영희 님의 기록");
    ASSERT_TRUE(v.chart);
    ASSERT_EQ(v.chart->bars.size(), 3u);
    EXPECT_EQ(v.chart->bars[0].date, (LocalDate{2025, 3, 2})) << "oldest first";
    EXPECT_EQ(v.chart->bars[2].right, 6);
    EXPECT_EQ(v.chart->this_week.games, 2);
    send(InputKind::Escape);
    EXPECT_EQ(screen->page(), AdminPage::Overview);
    // Coming back from a chart puts the focus on the row it was opened from, so the keys carry on
    // from there.
    EXPECT_EQ(screen->view().targets[screen->view().focus].id, "row:0");

    // 모두 내보내기: the file's path, or the failure.
    write_games(id_of("박철수"), "mirdal_60_synonym", 2);
    ASSERT_TRUE(press("export"));
    const fs::path merged = root / "larnivo_all_records_2026-12-16.csv";
    EXPECT_EQ(screen->view().message, text("overview_exported", {{"path", merged.u8string()}}));
    EXPECT_FALSE(screen->view().message_is_error);
    const ParsedMerged written = parse_merged_csv(read_whole_file(merged));
    EXPECT_EQ(written.damaged_lines, 0);
    ASSERT_EQ(written.rows.size(), 2u);
    EXPECT_EQ(written.rows[0].player, "박철수");
    EXPECT_EQ(written.rows[0].fields[0], "mirdal_60_synonym");
    export_writes = false;
    ASSERT_TRUE(press("export"));
    EXPECT_EQ(screen->view().message, text("overview_export_failed"));
    EXPECT_TRUE(screen->view().message_is_error);
    ASSERT_TRUE(press("back"));
    EXPECT_EQ(screen->page(), AdminPage::Main);
}

// Walks through both paged lists from end to end and compares the names met with the roster's.
// Equal lists mean that no player is left out, shown twice or out of order where the pages meet.
TEST_F(AdminScreenTest, ThirtyPlayersArePagedInTheListAndTheTable) {
    screen->open();
    for (int i = 0; i < 30; ++i) {
        // Starting at 10 gives every name two digits, 사람10 to 사람39, so all the names have the same
        // length.
        const std::string name = "사람" + std::to_string(10 + i);
        add(name);
        antonym_rows.push_back({id_of(name), name, {game(fixed_now() - (i + 1) * 3600 * kMicrosPerSecond, i % 10, 10 - i % 10)}});
    }
    // Opening again brings the list back to its first page, whatever page the last player added
    // was shown on.
    screen->open();
    AdminView v = screen->view();
    int lines = 0;
    for (const AdminTarget& t : v.targets) lines += t.kind == AdminTarget::Kind::Player;
    ASSERT_GT(lines, 2);
    ASSERT_LT(lines, 30);
    // Rounded up, so that a last page only partly filled is counted: with 8 lines to a page, 37 /
    // 8 gives 4 pages, the last with 6 players.
    const int pages = (30 + lines - 1) / lines;
    EXPECT_EQ(v.page_label, "1 / " + std::to_string(pages) + "쪽");
    // Every line inside the list's area, none over another.
    for (const AdminTarget& t : v.targets) {
        if (t.kind != AdminTarget::Kind::Player) continue;
        EXPECT_GE(t.rect.y, v.list_area.y);
        EXPECT_LE(t.rect.bottom(), v.list_area.bottom());
    }
    EXPECT_EQ(target("prev"), nullptr);
    std::vector<std::string> seen;
    for (int page = 0; page < pages; ++page) {
        for (const AdminTarget& t : screen->view().targets)
            if (t.kind == AdminTarget::Kind::Player) seen.push_back(t.label);
        // The button is pressed between pages but not after the last one, where it is gone. The
        // loop so ends on the last page, as the two checks after it need.
        if (page + 1 < pages) {
            ASSERT_TRUE(press("next"));
        }
    }
    EXPECT_EQ(seen, names());
    EXPECT_EQ(target("next"), nullptr);
    EXPECT_NE(target("prev"), nullptr);

    ASSERT_TRUE(press("overview"));
    v = screen->view();
    const int rows = static_cast<int>(v.rows.size());
    ASSERT_GT(rows, 3);
    ASSERT_LT(rows, 30);
    std::vector<std::string> table;
    // Worked out from the table's own first page: its rows can be taller than the lines of the
    // player list, so the two may need different numbers of pages.
    const int table_pages = (30 + rows - 1) / rows;
    for (int page = 0; page < table_pages; ++page) {
        v = screen->view();
        EXPECT_EQ(v.page_label, std::to_string(page + 1) + " / " + std::to_string(table_pages) + "쪽");
        for (const AdminRowView& r : v.rows) table.push_back(r.name);
        // Rows stay above the buttons at the bottom.
        const AdminTarget* back = target("back");
        for (const AdminTarget& t : v.targets) {
            if (t.kind == AdminTarget::Kind::Row) {
                EXPECT_LT(t.rect.bottom(), back->rect.y);
            }
        }
        if (page + 1 < table_pages) {
            ASSERT_TRUE(press("next"));
        }
    }
    EXPECT_EQ(table, names());
}

TEST_F(AdminScreenTest, AnyRunOfInputsKeepsTheScreenWhole) {
    // Random inputs of every kind the flow hands over, on every page, with a
    // fixed seed: the focus stays on a target, a name never passes twelve
    // characters, the code's boxes never hold more than four digits, and
    // the list on disk always reads back as the roster holds it.
    antonym_rows = {{"", "손님", {game(fixed_now() - kMicrosPerDay, 5, 5)}}};
    // The generator's numbers are fixed by the standard for a given seed, and they are cut down
    // with remainders instead of the library's distributions, whose results may differ between
    // libraries. A failure can so be repeated from its round and step.
    std::mt19937 rng(20261216);
    const std::vector<std::string> typed{"가", "나다", "ㄱ", "1", "9", "0", " ", "a", "손님", "\t", "\xF0\x9F\x98\x80", "1234"};
    const SDL_Keycode arrows[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_TAB};
    // Players and the stored code live on from one round to the next. A later round may therefore
    // start on the question for the code, or with a list that earlier rounds have filled.
    for (int round = 0; round < 40; ++round) {
        screen->open();
        for (int step = 0; step < 150 && screen->is_open(); ++step) {
            Input in;
            switch (rng() % 9) {
                case 0: in.kind = InputKind::KeyPress; in.key = rng() % 2 ? SDLK_RETURN : SDLK_SPACE; break;
                case 1: case 2: {
                    // A press on a target, most of the time; else anywhere.
                    const AdminView v = screen->view();
                    in.kind = InputKind::PointerPress;
                    // Three presses in four are aimed at a target, so that the run gets deep into
                    // the pages; the others may land on empty ground, which must do no harm.
                    if (!v.targets.empty() && rng() % 4 != 0) {
                        const Rect& r = v.targets[rng() % v.targets.size()].rect;
                        in.x = r.centerx();
                        in.y = r.centery();
                    } else {
                        in.x = static_cast<int>(rng() % 1440);
                        in.y = static_cast<int>(rng() % 900);
                    }
                    break;
                }
                case 3: in.kind = InputKind::Arrow; in.key = arrows[rng() % 5]; break;
                case 4: in.kind = InputKind::TextInput; in.text = typed[rng() % typed.size()]; break;
                // In one case of three the composition is empty, which is how an input method
                // reports that it was given up.
                case 5: in.kind = InputKind::TextEditing; in.text = rng() % 3 ? typed[rng() % typed.size()] : ""; break;
                case 6: in.kind = InputKind::Backspace; break;
                // Mostly the same digit over and over, which lets the run complete codes and their
                // repeats; one time in eight an Escape. The text is set for both.
                case 7: in.kind = rng() % 8 ? InputKind::TextInput : InputKind::Escape; in.text = "7"; break;
                default: in.kind = InputKind::KeyPress; in.key = SDLK_RETURN; break;
            }
            screen->handle(in);
            const AdminView v = screen->view();
            // The chart page is left out, as its targets need not have a focus.
            if (!v.targets.empty() && v.page != AdminPage::PlayerChart) {
                ASSERT_GE(v.focus, 0) << step;
                ASSERT_LT(v.focus, static_cast<int>(v.targets.size()));
            }
            int characters = 0;
            // Counts characters by stepping from one to the next, since the size is in bytes: "가나"
            // has six bytes but two characters.
            for (std::size_t i = 0; i < v.text.size(); i += decode_utf8(v.text, i).length) ++characters;
            ASSERT_LE(characters, PLAYER_NAME_MAX);
            ASSERT_LE(v.digits, 4);
        }
        // Read anew after each round, because any of its inputs may have added, renamed or removed
        // somebody. A change kept only in memory would show up here.
        const PlayerRoster again(root, fixed_now);
        ASSERT_EQ(again.players(), roster->players()) << round;
        // A character takes at most four bytes in UTF-8, so twelve of them can't pass 48.
        for (const Player& p : roster->players()) ASSERT_LE(p.name.size(), 4u * PLAYER_NAME_MAX);
    }
}

// --- drawn on real surfaces -----------------------------------------------------------

namespace {

struct Size {
    int width;
    int height;
};

// Runs the same screen at several window sizes and draws it on a surface in memory, where the
// tests read single pixels. It takes over the whole fixture, so players, records and inputs work
// as in the tests above.
class AdminDrawTest : public AdminScreenTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        AdminScreenTest::SetUp();
        // The base has already made a screen for 1440 by 900. The constants have to be changed
        // first and the screen made again after, so that its targets lie where the renderer of
        // this size draws them.
        constants = title_constants_for(ScreenSize{GetParam().width, GetParam().height});
        make_screen();
        surface = make_surface(GetParam().width, GetParam().height, SDL_PIXELFORMAT_RGB888);
        // A failure here keeps the test's body from running, so nothing is drawn on a missing
        // surface.
        ASSERT_TRUE(surface);
        ui = std::make_unique<UIRenderer>(surface.get(), *texts, constants);
    }
    void draw() { draw_admin(*ui, screen->view()); }

    // The surface stands before the renderer that was given its bare pointer: destroyed in reverse
    // order, the renderer goes first.
    SurfacePtr surface;
    std::unique_ptr<UIRenderer> ui;
};

// The run of rows of `area` where every pixel across the area is `color`.
int full_rows(const SDL_Surface* s, const Rect& area, Color color) {
    // The rows counted need not lie next to each other. An area without width would count all its
    // rows, as no pixel speaks against them, so callers must pass one at least a pixel wide.
    int n = 0;
    for (int y = area.y; y < area.bottom(); ++y) {
        bool all = true;
        for (int x = area.x; x < area.right() && all; ++x) all = pixel(s, x, y) == color;
        n += all;
    }
    return n;
}

}  // namespace

TEST_P(AdminDrawTest, TheCompositionIsUnderlinedAndTheCommittedTextIsNot) {
    screen->open();
    ASSERT_TRUE(press("add"));
    type("김");
    compose("영");
    draw();
    const Palette& c = constants.colors;
    const AdminView v = screen->view();
    const Font& font = *ui->font_large;
    // The text starts 24 pixels inside the box. This has to match the drawing, for the two bands
    // below are placed by it and by the measured widths.
    const int x0 = v.text_box.x + 24;
    const int committed = font.measure("김");
    const int composed = font.measure("영");
    // A band of solid black rows under the composition, none under the text.
    const Rect under_composition{x0 + committed + 2, v.text_box.y, composed - 4, v.text_box.height};
    const Rect under_text{x0 + 2, v.text_box.y, committed - 4, v.text_box.height};
    EXPECT_GE(full_rows(surface.get(), under_composition, c.BLACK), 3);
    EXPECT_EQ(full_rows(surface.get(), under_text, c.BLACK), 0);

    // Committed, the same syllable is drawn without the line.
    type("영");
    draw();
    EXPECT_EQ(full_rows(surface.get(), under_composition, c.BLACK), 0);
    // Without this check the one before it would also pass if the syllable had not been drawn at
    // all.
    EXPECT_GT(ink_in(surface.get(), under_composition, c.WHITE), 0) << "the syllable is there";
}

TEST_P(AdminDrawTest, TheFocusRingGoesRoundTheFocusedButtonOnly) {
    screen->open();
    const Palette& c = constants.colors;
    Input tab{InputKind::Arrow};
    tab.key = SDLK_TAB;
    // Three rounds with a Tab between them. Each draws over the one before on the same surface, so
    // a ring left behind at the old target would be found too.
    for (int step = 0; step < 3; ++step) {
        draw();
        const AdminView v = screen->view();
        ASSERT_GE(v.focus, 0);
        for (std::size_t i = 0; i < v.targets.size(); ++i) {
            const Rect& r = v.targets[i].rect;
            // The ring stands 3 to 6 pixels outside the rectangle's edge.
            const bool ringed = pixel(surface.get(), r.centerx(), r.y - 5) == c.ACCENT &&
                                pixel(surface.get(), r.centerx(), r.bottom() + 4) == c.ACCENT &&
                                pixel(surface.get(), r.x - 5, r.centery()) == c.ACCENT;
            // Compared both ways: the focused target must have the ring above, below and at its
            // left, and no other target may have it. As bottom() is the first row past the
            // rectangle, 4 below it is as far out as 5 above the top.
            EXPECT_EQ(ringed, static_cast<int>(i) == v.focus) << v.targets[i].id;
        }
        screen->handle(tab);
    }
}

TEST_P(AdminDrawTest, TheOverviewDrawsEveryRowWithItsTrend) {
    screen->open();
    for (int i = 0; i < 30; ++i) {
        const std::string name = "사람" + std::to_string(10 + i);
        add(name);
        std::vector<SessionRecord> games;
        // Ten games: all right, then none right, by turns; the last without answers.
        for (int g = 0; g < 10; ++g)
            games.push_back(game(fixed_now() - (20 - g) * 3600 * kMicrosPerSecond, g == 9 ? 0 : (g % 2 ? 0 : 10),
                                 g == 9 ? 0 : (g % 2 ? 10 : 0)));
        antonym_rows.push_back({id_of(name), name, games});
    }
    ASSERT_TRUE(press("overview"));
    draw();
    const Palette& c = constants.colors;
    const AdminView v = screen->view();
    std::vector<Rect> rows;
    for (const AdminTarget& t : v.targets)
        if (t.kind == AdminTarget::Kind::Row) rows.push_back(t.rect);
    // The view gives each row twice, as text and as a place to press; the pixels are looked up by
    // the place, so the two have to agree in number.
    ASSERT_EQ(rows.size(), v.rows.size());
    ASSERT_GE(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Rect& r = rows[i];
        // The row's panel, and its name written at its left.
        const Color ground = c.WHITE;
        EXPECT_EQ(pixel(surface.get(), r.x + 10, r.centery()), ground);
        EXPECT_GT(ink_in(surface.get(), Rect{r.x + 10, r.y + 4, r.width / 6, r.height - 8}, ground), 20);
        // The trend: five full bars of the header colour in the right part
        // of the row (on two lines: the right third of its lower half).
        int full = 0;
        // The bars stand in the last quarter of a one-line row or the last third of a two-line
        // one. For a row 900 wide at x 0 the search starts at 675 or at 600.
        const int right_part = r.x + r.width * (v.table_two_lines ? 2 : 3) / (v.table_two_lines ? 3 : 4);
        const int bars_top = v.table_two_lines ? r.y + r.height / 2 + 10 : r.y + 10;
        for (int x = right_part; x < r.right() - 10; ++x) {
            // A column counts when it has the bars' colour over the whole height looked at, so
            // lower bars and empty places add nothing. Of the ten games, numbers 0, 2, 4, 6 and 8
            // are all right and give the five full bars.
            bool column = true;
            for (int y = bars_top; y < r.bottom() - 10 && column; ++y) column = pixel(surface.get(), x, y) == c.HEADER;
            full += column;
        }
        EXPECT_GT(full, 5 * 3) << "five bars of at least three pixels each";
    }
    // Below the last row, before the buttons and the page number: nothing drawn.
    int buttons_top = v.page_label_box.y;
    for (const AdminTarget& t : v.targets)
        if (t.kind == AdminTarget::Kind::Button) buttons_top = std::min(buttons_top, t.rect.y);
    ASSERT_GT(buttons_top, rows.back().bottom());
    const Rect below{rows.back().x, rows.back().bottom() + 4, rows.back().width, buttons_top - rows.back().bottom() - 8};
    EXPECT_EQ(ink_in(surface.get(), below, c.BACKGROUND), 0);
}

// Two wide windows and one tall one; their names, such as 820x1180, appear in the names of the
// tests. The test written below this line runs at these sizes too, since the cases are put
// together when the test program starts.
INSTANTIATE_TEST_SUITE_P(Sizes, AdminDrawTest, ::testing::Values(Size{1440, 900}, Size{1100, 740}, Size{820, 1180}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_P(AdminDrawTest, OnePlayersChartIsTheRecordsScreenUnderTheirName) {
    screen->open();
    add("김영희");
    // Again given out of order: by date they are Friday the 11th with 3 right, Monday with 8 and
    // Tuesday with 5.
    const LocalMicros monday = local_micros(2026, 12, 14, 10);
    antonym_rows = {{id_of("김영희"), "김영희",
                     {game(monday, 8, 2), game(monday - 3 * kMicrosPerDay, 3, 7), game(monday + kMicrosPerDay, 5, 5)}}};
    ASSERT_TRUE(press("overview"));
    ASSERT_TRUE(press("row:0"));
    ASSERT_EQ(screen->page(), AdminPage::PlayerChart);
    draw();
    const AdminView v = screen->view();
    ASSERT_TRUE(v.chart);

    // The records screen drawn straight from the same model: below the
    // heading and above the way-back hint, every pixel the same.
    SurfacePtr records = make_surface(GetParam().width, GetParam().height, SDL_PIXELFORMAT_RGB888);
    const RecordsScreen direct(*texts, constants);
    direct.draw(records.get(), *v.chart);
    const int H = GetParam().height;
    // The heading is centred on row 54, so half its height and two pixels more lead past it: with
    // a font 40 high the comparison starts at row 76.
    const int band_top = 54 + ui->font_large->height() / 2 + 2;  // below the heading's line
    const int band_bottom = H - 26 - ui->font_small->height();
    int differing = 0;
    for (int y = band_top; y < band_bottom; ++y)
        for (int x = 0; x < GetParam().width; ++x) differing += pixel(surface.get(), x, y) != pixel(records.get(), x, y);
    EXPECT_EQ(differing, 0);
    // The chart itself is there: its bars in the records screen's colour.
    const RecordsScreen::Layout l = direct.layout(GetParam().width, H, v.chart->bars.size());
    ASSERT_EQ(l.tracks.size(), 3u);
    // The middle track belongs to Monday's game, 8 right of 10. Its bar stands on the bottom of
    // the track, so a pixel just above that edge has the bar's colour. This rules out two equal
    // but empty pictures.
    EXPECT_EQ(pixel(surface.get(), l.tracks[1].centerx(), l.tracks[1].bottom() - 2), direct.bar_colour());
    // The heading is the player's, not the records screen's own.
    int heading_differs = 0;
    for (int y = 20; y < 90; ++y)
        for (int x = 0; x < GetParam().width; ++x) heading_differs += pixel(surface.get(), x, y) != pixel(records.get(), x, y);
    // A few pixels could differ by chance of the drawing; more than 200 means another text. The
    // check after it looks for ink where the player's name must stand.
    EXPECT_GT(heading_differs, 200);
    const Rect heading = Rect::centered(GetParam().width / 2, 54, ui->font_large->measure("김영희 님의 기록"),
                                        ui->font_large->height());
    EXPECT_GT(ink_in(surface.get(), heading, constants.colors.BACKGROUND), 200);

    // Any press goes back to the table.
    Input tap{InputKind::PointerPress};
    // A point in the corner, to show that on this page the press doesn't have to hit a button.
    tap.x = 10;
    tap.y = 10;
    screen->handle(tap);
    EXPECT_EQ(screen->page(), AdminPage::Overview);
}
