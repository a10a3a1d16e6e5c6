/*
 * Pins down how player names are tidied, checked and ordered, how the list is written to CSV and
 * read back, and how ids are drawn and retired. Where exact ids matter, a roster gets a fixed
 * clock and a scripted random source, so the expected file text can be spelled out to the byte.
 * The tests then act through add, rename and remove and compare the list in memory with the files
 * on disk, because the two must still agree after a failure. Damage is staged by writing files by
 * hand or by putting folders where files belong.
 */
#include "shared/players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <set>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/session_row.h"
#include "support/temp_dir.h"
#include "support/undeletable.h"

namespace larnivo {
namespace {

namespace fs = std::filesystem;

// Passed to the name checks as the reserved name. Only the whole name is refused: 손님들, which
// merely starts with it, is allowed.
const std::string kGuest = "손님";
// The order matters, because a character's place here is the draw that stands for it: a is 0, z is
// 25, 0 is 26 and 9 is 35.
const std::string kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

// Gives the same local time on each call, so a player added under it has the created_at text
// 2026-12-16T09:30:05 in the expected files.
LocalMicros fixed_now() { return local_micros(2026, 12, 16, 9, 30, 5); }

// A random source that gives the draws for the ids listed, in order: each
// letter of an id is one draw (its place among a-z then 0-9).
class ScriptedRandom {
public:
    // Flattens the ids into one queue, so kim00001 becomes the draws 10, 8, 12, 26, 26, 26, 26,
    // 27. Ids must keep to the characters of kLetters: for another one find gives npos, which the
    // cast turns into 4294967295.
    explicit ScriptedRandom(const std::vector<std::string>& ids) {
        for (const std::string& id : ids)
            for (char c : id) draws_->push_back(static_cast<std::uint32_t>(kLetters.find(c)));
    }
    // The returned function holds a share of the queue and no pointer to this object, so it still
    // works once the ScriptedRandom is gone, as in roster(), where that is a temporary. Copies of
    // the function take draws from the same queue.
    std::function<std::uint32_t()> source() const {
        auto draws = draws_;
        return [draws] {
            // Past the end of the script each draw is 0, the letter a. Without this check front()
            // would be called on an empty deque, which is undefined.
            if (draws->empty()) return std::uint32_t{0};
            const std::uint32_t v = draws->front();
            draws->pop_front();
            return v;
        };
    }

private:
    // Shared, not a plain member, so that the queue outlives this object for as long as a function
    // from source() exists.
    std::shared_ptr<std::deque<std::uint32_t>> draws_ = std::make_shared<std::deque<std::uint32_t>>();
};

class PlayersTest : public TempDirTest {
protected:
    fs::path list_file() const { return root / PLAYERS_FILE; }
    // The ids are offered in the order given, and one that the roster passes over still uses up
    // its eight draws, so a test lists the refused ids before the one it expects.
    PlayerRoster roster(const std::vector<std::string>& ids) const {
        return PlayerRoster(root, fixed_now, ScriptedRandom(ids).source());
    }
    // Keeps the order of players(), so comparing the result checks the sorting as well as the
    // contents.
    std::vector<std::string> names(const PlayerRoster& r) const {
        std::vector<std::string> out;
        for (const Player& p : r.players()) out.push_back(p.name);
        return out;
    }
    // Writes a header and the given number of well-formed rows, then adds tail exactly as it
    // stands, which is how a test gets damaged or cut lines after good ones.
    void write_session_file(const fs::path& file, const std::string& key, int rows, const std::string& tail = "") {
        fs::create_directories(file.parent_path());
        std::string text = session_header();
        for (int i = 0; i < rows; ++i) {
            SessionRow row;
            row.game = key;
            row.status = "completed";
            // The last digit of the day runs from 0 to 9, giving 10 to 19 December; from the
            // eleventh row on the dates repeat. Start and end lie five minutes apart to match the
            // 300 seconds below.
            row.started_at = "2026-12-1" + std::to_string(i % 10) + "T10:00:00";
            row.ended_at = "2026-12-1" + std::to_string(i % 10) + "T10:05:00";
            row.duration_seconds = 300;
            row.language = "ko";
            row.correct_actions = 8;
            row.wrong_actions = 2;
            row.score = 8;
            text += session_record(row);
        }
        write_whole_file(file, text + tail);
    }
};

// Each typed text is tidied first and the result is then checked, so a case fixes both the text
// kept and the verdict on it.
TEST(PlayerNames, EachNameIsTakenOrRefusedForItsReason) {
    const std::vector<Player> others{{"aaaaaaaa", "김영희", "2026-12-01T10:00:00"}};
    // Twelve syllables take 36 bytes in UTF-8, so accepting this name and refusing it with one
    // more syllable shows that the limit counts characters, not bytes.
    const std::string twelve = "가나다라마바사아자차카타";
    std::string emoji12, emoji13;
    for (int i = 0; i < 12; ++i) emoji12 += "\xF0\x9F\x98\x80";  // U+1F600, four bytes, one character
    emoji13 = emoji12 + "\xF0\x9F\x98\x80";
    struct Case {
        std::string typed;
        NameProblem problem;
        std::string kept;
    };
    // In the control character cases a z follows the escapes because a hex escape runs on through
    // any hex digit, and a letter b would be swallowed by it. The name with a NUL is built with
    // its length, since a plain literal would end at the NUL.
    const std::vector<Case> cases{
        {"박순자", NameProblem::None, "박순자"},
        {"  박순자 \t", NameProblem::None, "박순자"},
        {"\xE3\x80\x80박순자\xE3\x80\x80", NameProblem::None, "박순자"},  // ideographic spaces at both ends
        {"\xEF\xBB\xBF박순자\xC2\xA0", NameProblem::None, "박순자"},  // a byte-order mark, a no-break space
        {"박 순 자", NameProblem::None, "박 순 자"},
        {"Kim, \"Jr\"", NameProblem::None, "Kim, \"Jr\""},
        {twelve, NameProblem::None, twelve},
        {twelve + "파", NameProblem::TooLong, twelve + "파"},
        {emoji12, NameProblem::None, emoji12},
        {emoji13, NameProblem::TooLong, emoji13},
        {"abcdefghijkl", NameProblem::None, "abcdefghijkl"},
        {"abcdefghijklm", NameProblem::TooLong, "abcdefghijklm"},
        {"", NameProblem::Empty, ""},
        {"   ", NameProblem::Empty, ""},
        {"손님", NameProblem::Reserved, "손님"},
        {" 손님 ", NameProblem::Reserved, "손님"},
        {"손님들", NameProblem::None, "손님들"},
        {"김영희", NameProblem::Taken, "김영희"},
        {" 김영희", NameProblem::Taken, "김영희"},
        {"김영희2", NameProblem::None, "김영희2"},
        {"a\tb", NameProblem::BadCharacter, "a\tb"},
        {"a\nb", NameProblem::BadCharacter, "a\nb"},
        {"a\rb", NameProblem::BadCharacter, "a\rb"},
        {"a\x7f", NameProblem::BadCharacter, "a\x7f"},
        {"a\xC2\x85z", NameProblem::BadCharacter, "a\xC2\x85z"},   // U+0085, a C1 line break
        {"a\xE2\x80\xA8z", NameProblem::BadCharacter, "a\xE2\x80\xA8z"},  // U+2028
        {std::string("a\0b", 3), NameProblem::BadCharacter, std::string("a\0b", 3)},
        {"\xFF\xFE", NameProblem::BadCharacter, "\xFF\xFE"},
        {"\xEA\xB9", NameProblem::BadCharacter, "\xEA\xB9"},  // a syllable cut short
    };
    for (const Case& c : cases) {
        // Tidying has to come first: three spaces count as Empty and a padded 김영희 as Taken only
        // once the ends are trimmed. Text that is not valid UTF-8 must come through tidying
        // unchanged, so that the check can still refuse it.
        const std::string kept = tidy_player_name(c.typed);
        EXPECT_EQ(kept, c.kept) << c.typed;
        EXPECT_EQ(check_player_name(others, kept, kGuest), c.problem) << c.typed;
    }
    // A player keeps their own name when it is checked for them.
    EXPECT_EQ(check_player_name(others, "김영희", kGuest, "aaaaaaaa"), NameProblem::None);
}

TEST(PlayerNames, OrderIsByCodePointThenById) {
    // The two players named 가 differ only in id, so the id has to settle their order. The emoji
    // and the full-width letter tell code point order from UTF-16 order, in which the emoji's
    // surrogates would sort before U+FF41.
    std::vector<Player> players{{"zzzzzzz1", "나", ""},  {"bbbbbbbb", "가나", ""}, {"cccccccc", "abc", ""},
                                {"dddddddd", "Zed", ""}, {"aaaaaaa9", "가", ""},    {"aaaaaaa1", "가", ""},
                                {"eeeeeeee", "\xF0\x9F\x98\x80", ""}, {"ffffffff", "\xEF\xBD\x81", ""}};
    std::sort(players.begin(), players.end(), player_before);
    std::vector<std::string> order;
    for (const Player& p : players) order.push_back(p.name + "/" + p.id);
    // U+FF41 (a full-width a) comes after the Hangul syllables, U+1F600 last.
    EXPECT_EQ(order, (std::vector<std::string>{"Zed/dddddddd", "abc/cccccccc", "가/aaaaaaa1", "가/aaaaaaa9",
                                               "가나/bbbbbbbb", "나/zzzzzzz1", "\xEF\xBD\x81/ffffffff",
                                               "\xF0\x9F\x98\x80/eeeeeeee"}));
}

TEST_F(PlayersTest, AddRenameRemoveWriteTheListAndTheNextRunReadsIt) {
    {
        PlayerRoster r = roster({"kim00001", "park0002", "lee00003"});
        EXPECT_TRUE(r.empty());
        EXPECT_FALSE(r.unreadable());
        const auto a = r.add(" 김영희 ", kGuest);
        ASSERT_TRUE(a.ok());
        EXPECT_EQ(a.id, "kim00001");
        ASSERT_TRUE(r.add("Kim, \"Jr\"", kGuest).ok());
        ASSERT_TRUE(r.add("가나다", kGuest).ok());
        EXPECT_EQ(names(r), (std::vector<std::string>{"Kim, \"Jr\"", "가나다", "김영희"}));
        // The lines stand in name order, not in order of adding, so park0002 comes first although
        // it was drawn second. A name with a comma or a quote is wrapped in quotes and its inner
        // quotes are doubled.
        EXPECT_EQ(read_whole_file(list_file()),
                  "id,name,created_at\r\n"
                  "park0002,\"Kim, \"\"Jr\"\"\",2026-12-16T09:30:05\r\n"
                  "lee00003,가나다,2026-12-16T09:30:05\r\n"
                  "kim00001,김영희,2026-12-16T09:30:05\r\n");
        // The temporary file must not stay behind after a successful write.
        EXPECT_FALSE(fs::exists(root / "players.csv.tmp"));

        const auto renamed = r.rename("lee00003", "하나 둘", kGuest);
        ASSERT_TRUE(renamed.ok());
        EXPECT_EQ(names(r), (std::vector<std::string>{"Kim, \"Jr\"", "김영희", "하나 둘"}));
        EXPECT_EQ(r.rename("lee00003", "김영희", kGuest).problem, NameProblem::Taken);
        EXPECT_EQ(r.rename("lee00003", "손님", kGuest).problem, NameProblem::Reserved);
        EXPECT_TRUE(r.rename("lee00003", "하나 둘", kGuest).ok());  // the same name again
        // An unknown id is reported through error, while a refused name is reported through
        // problem; callers have to tell the two apart.
        EXPECT_EQ(r.rename("nobody00", "누구", kGuest).error, ENOENT);

        ASSERT_TRUE(r.remove("park0002").ok());
        EXPECT_EQ(r.find("park0002"), nullptr);
        EXPECT_EQ(r.remove("park0002").error, ENOENT);
    }
    // A fresh roster knows only what is on disk, so this proves that the rename and the removal
    // were saved and not just applied in memory.
    const PlayerRoster next(root);
    EXPECT_EQ(names(next), (std::vector<std::string>{"김영희", "하나 둘"}));
    EXPECT_EQ(next.damaged_lines(), 0);
    ASSERT_NE(next.find("kim00001"), nullptr);
    EXPECT_EQ(next.find("kim00001")->created_at, "2026-12-16T09:30:05");
    // Removal leaves the id behind in this file, which is what keeps it from being handed out
    // again.
    EXPECT_EQ(read_whole_file(root / PLAYERS_FOLDER / RETIRED_IDS_FILE), "park0002\n");
}

TEST_F(PlayersTest, ARefusedNameChangesNothing) {
    PlayerRoster r = roster({"kim00001", "park0002"});
    ASSERT_TRUE(r.add("김영희", kGuest).ok());
    const std::string before = read_whole_file(list_file());
    // One name for each reason of refusal, in order: taken, reserved, empty, thirteen characters,
    // and a line break.
    for (const std::string& name : {std::string("김영희"), std::string("손님"), std::string(""),
                                    std::string("가나다라마바사아자차카타파"), std::string("a\nb")}) {
        const auto result = r.add(name, kGuest);
        EXPECT_FALSE(result.ok()) << name;
        EXPECT_NE(result.problem, NameProblem::None) << name;
        EXPECT_TRUE(result.id.empty());
    }
    EXPECT_EQ(r.players().size(), 1u);
    EXPECT_EQ(read_whole_file(list_file()), before);
}

// The folder is not created here beforehand, so add has to make it before it can write the list.
TEST_F(PlayersTest, TheFirstPlayerMakesTheFolderOfTheSessionFiles) {
    const fs::path folder = root / "session_logs";
    PlayerRoster r(folder, fixed_now, ScriptedRandom({"first001"}).source());
    ASSERT_TRUE(r.add("처음", kGuest).ok());
    EXPECT_EQ(read_whole_file(folder / PLAYERS_FILE), "id,name,created_at\r\nfirst001,처음,2026-12-16T09:30:05\r\n");
}

TEST_F(PlayersTest, IdsAreNeverGivenAgain) {
    // "gone0001" was removed once; "live0002" is in the list; "odd00003" has
    // a folder left without a line in the list.
    write_whole_file(list_file(), "id,name,created_at\r\nlive0002,있는 사람,2026-12-01T10:00:00\r\n");
    fs::create_directories(root / PLAYERS_FOLDER / "odd00003");
    write_whole_file(root / PLAYERS_FOLDER / RETIRED_IDS_FILE, "gone0001\r\n");
    // The first three ids are each blocked by a different source: the retired file, the list, and
    // a leftover folder. Only the fourth is free. The retired file above ends its line with CRLF,
    // which must not hide the id in it.
    PlayerRoster r = roster({"gone0001", "live0002", "odd00003", "new00004"});
    const auto added = r.add("새 사람", kGuest);
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(added.id, "new00004");

    // A removal retires the id before anything else, and the next draw of it
    // is passed over.
    ASSERT_TRUE(r.remove("new00004").ok());
    // This roster can learn of the two retired ids only from the file, so fresh005 as the result
    // shows that retirement lasts beyond the roster that did the removal.
    PlayerRoster again(root, fixed_now, ScriptedRandom({"new00004", "gone0001", "fresh005"}).source());
    const auto next = again.add("또 다른 사람", kGuest);
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(next.id, "fresh005");
}

TEST_F(PlayersTest, DrawnIdsAreEightLettersAndDigitsOfTheirOwn) {
    PlayerRoster r(root, fixed_now);  // the system's random source
    std::set<std::string> ids;
    // The names differ by number, so none is refused as taken, and the set reaches 40 only if no
    // id was drawn twice.
    for (int i = 0; i < 40; ++i) {
        const auto added = r.add("사람" + std::to_string(i), kGuest);
        ASSERT_TRUE(added.ok());
        ASSERT_EQ(added.id.size(), 8u);
        EXPECT_EQ(added.id.find_first_not_of(kLetters), std::string::npos) << added.id;
        ids.insert(added.id);
    }
    EXPECT_EQ(ids.size(), 40u);
}

TEST_F(PlayersTest, ADamagedListKeepsThePlayersItCanRead) {
    struct Case {
        std::string what;
        std::string line;  // between two good lines
        int damaged;
        std::size_t players;
    };
    // A bad line counts as one damaged line and costs only itself. An empty line or a repeated
    // header is skipped without being counted, and a readable third line raises the players to
    // three.
    const std::vector<Case> cases{
        {"two fields", "aaaa0001,이름만\r\n", 1, 2},
        {"four fields", "aaaa0001,이름,2026-12-01T10:00:00,more\r\n", 1, 2},
        {"a short id", "aaa001,이름,2026-12-01T10:00:00\r\n", 1, 2},
        {"a capital in the id", "AAAA0001,이름,2026-12-01T10:00:00\r\n", 1, 2},
        {"an id with a slash", "../../etc,이름,2026-12-01T10:00:00\r\n", 1, 2},
        {"the id of the first line again", "good0001,다른 이름,2026-12-01T10:00:00\r\n", 1, 2},
        {"a stray quote", "aaaa0001,이\"름,2026-12-01T10:00:00\r\n", 1, 2},
        {"a quote never closed", "aaaa0001,\"이름,2026-12-01T10:00:00\r\n", 1, 2},
        {"text after a closing quote", "aaaa0001,\"이름\"x,2026-12-01T10:00:00\r\n", 1, 2},
        {"an empty name", "aaaa0001,,2026-12-01T10:00:00\r\n", 1, 2},
        {"a name too long", "aaaa0001,가나다라마바사아자차카타파,2026-12-01T10:00:00\r\n", 1, 2},
        {"bytes that are no UTF-8", "aaaa0001,\xFF\xFE,2026-12-01T10:00:00\r\n", 1, 2},
        {"garbage", "\x01\x02\x03\r\n", 1, 2},
        {"an empty line", "\r\n", 0, 2},
        {"the header again", "id,name,created_at\r\n", 0, 2},
        {"a fine line ended by LF only", "aaaa0001,이름,2026-12-01T10:00:00\n", 0, 3},
        {"a fine name with spaces at its ends", "aaaa0001, 이름 ,2026-12-01T10:00:00\r\n", 0, 3},
    };
    const std::string good1 = "good0001,첫째,2026-12-01T10:00:00\r\n";
    const std::string good2 = "good0002,둘째,2026-12-02T10:00:00\r\n";
    for (const Case& c : cases) {
        write_whole_file(list_file(), "id,name,created_at\r\n" + good1 + c.line + good2);
        const PlayerRoster r(root);
        EXPECT_EQ(r.damaged_lines(), c.damaged) << c.what;
        EXPECT_FALSE(r.unreadable()) << c.what;
        ASSERT_NE(r.find("good0001"), nullptr) << c.what;
        EXPECT_EQ(r.find("good0001")->name, "첫째") << c.what;
        // Finding the line after the bad one matters most for the quote never closed: a parser
        // that let the quoted field run past the line end would swallow good0002.
        ASSERT_NE(r.find("good0002"), nullptr) << c.what;
        EXPECT_EQ(r.players().size(), c.players) << c.what;
        if (c.players == 3) {
            ASSERT_NE(r.find("aaaa0001"), nullptr) << c.what;
            EXPECT_EQ(r.find("aaaa0001")->name, "이름") << c.what;
        }
    }
}

TEST_F(PlayersTest, AListCutShortLosesOnlyTheLineThatWasCut) {
    const std::string whole = "id,name,created_at\r\ngood0001,첫째,2026-12-01T10:00:00\r\n"
                              "good0002,둘째,2026-12-02T10:00:00\r\n";
    struct Case {
        std::string text;
        std::vector<std::string> names;
        int damaged;
    };
    // The cuts count bytes from the end: 2 for CRLF, 19 for the date, 1 for the comma and 3 for
    // each syllable. Cutting 5 takes the line end and the seconds with their colon; cutting 25
    // leaves good0002,둘, which is valid UTF-8 but has only two fields.
    const std::vector<Case> cases{
        {whole.substr(0, whole.size() - 2), {"첫째", "둘째"}, 0},  // only the line end lost: the date is whole
        {whole.substr(0, whole.size() - 5), {"첫째"}, 1},           // into the date
        {whole.substr(0, whole.size() - 25), {"첫째"}, 1},          // into the name
        {"\xEF\xBB\xBF" + whole, {"첫째", "둘째"}, 0},              // a byte-order mark from an editor
        {"good0001,첫째,2026-12-01T10:00:00\r\n", {"첫째"}, 0},      // the header lost
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        const ParsedPlayers parsed = parse_players_csv(c.text);
        std::vector<std::string> got;
        for (const Player& p : parsed.players) got.push_back(p.name);
        EXPECT_EQ(got, c.names) << c.text;
        EXPECT_EQ(parsed.damaged_lines, c.damaged) << c.text;
    }
}

// The damaged line is gone for good after the next write, while the older player keeps the
// original date. The new player comes first because 둘 sorts before 첫.
TEST_F(PlayersTest, AWriteAfterDamageKeepsOnlyTheGoodLines) {
    write_whole_file(list_file(), "id,name,created_at\r\ngood0001,첫째,2026-12-01T10:00:00\r\nbroken\r\n");
    PlayerRoster r = roster({"good0002"});
    EXPECT_EQ(r.damaged_lines(), 1);
    ASSERT_TRUE(r.add("둘째", kGuest).ok());
    EXPECT_EQ(read_whole_file(list_file()), "id,name,created_at\r\ngood0002,둘째,2026-12-16T09:30:05\r\n"
                                            "good0001,첫째,2026-12-01T10:00:00\r\n");
}

TEST_F(PlayersTest, FormatAndParseAgreeOnAwkwardNames) {
    // These names are deliberately not in sorted order, so the equality below also shows that
    // formatting and parsing keep the order they are given.
    const std::vector<Player> players{{"aaaaaaa1", "Kim, \"Jr\"", "2026-12-01T10:00:00"},
                                      {"aaaaaaa2", "\"", "2026-12-01T10:00:01"},
                                      {"aaaaaaa3", ",,", "2026-12-01T10:00:02"},
                                      {"aaaaaaa4", "😀 웃음", "2026-12-01T10:00:03"}};
    const ParsedPlayers parsed = parse_players_csv(format_players_csv(players));
    EXPECT_EQ(parsed.players, players);
    EXPECT_EQ(parsed.damaged_lines, 0);
}

TEST_F(PlayersTest, AListThatCannotBeWrittenGivesAnErrorAndChangesNothing) {
    PlayerRoster r = roster({"kim00001", "park0002", "lee00003"});
    ASSERT_TRUE(r.add("김영희", kGuest).ok());
    const std::string before = read_whole_file(list_file());
    // A folder where the list's temporary file goes: nothing can replace the list.
    fs::create_directories(root / "players.csv.tmp" / "in the way");
    // A failed write shows up in error while problem stays None, since nothing was wrong with the
    // name.
    const auto added = r.add("박순자", kGuest);
    EXPECT_NE(added.error, 0);
    EXPECT_EQ(added.problem, NameProblem::None);
    const auto renamed = r.rename("kim00001", "김순희", kGuest);
    EXPECT_NE(renamed.error, 0);
    // Neither the failed add nor the failed rename may remain in memory, or the roster would show
    // players that the file does not have.
    EXPECT_EQ(names(r), (std::vector<std::string>{"김영희"}));
    EXPECT_EQ(read_whole_file(list_file()), before);
    // A removal that cannot write the list keeps the player listed.
    EXPECT_NE(r.remove("kim00001").error, 0);
    EXPECT_NE(r.find("kim00001"), nullptr);
    EXPECT_EQ(read_whole_file(list_file()), before);
}

TEST_F(PlayersTest, AFolderInThePlaceOfTheListIsUnreadableAndNeverWrittenOver) {
    fs::create_directories(list_file() / "something");
    PlayerRoster r = roster({"kim00001"});
    // Unlike a missing list, which is simply empty, something that exists but cannot be read sets
    // unreadable. The roster looks empty in both cases, so emptiness alone does not tell them
    // apart.
    EXPECT_TRUE(r.unreadable());
    EXPECT_TRUE(r.empty());
    const auto added = r.add("김영희", kGuest);
    EXPECT_NE(added.error, 0);
    EXPECT_TRUE(r.empty());
    EXPECT_TRUE(fs::is_directory(list_file()));
}

TEST_F(PlayersTest, GamesAreCountedInEveryTitlesFileAndRemovalDeletesThem) {
    PlayerRoster r = roster({"kim00001", "park0002"});
    ASSERT_TRUE(r.add("김영희", kGuest).ok());
    ASSERT_TRUE(r.add("박순자", kGuest).ok());
    // A player without a folder has zero games; this is not an error.
    EXPECT_EQ(r.games_of("kim00001"), 0);  // no folder yet
    const fs::path kim = r.folder_of("kim00001");
    EXPECT_EQ(kim, root / "players" / "kim00001");
    write_session_file(kim / session_file_name("mirdal_59_antonym"), "mirdal_59_antonym", 3);
    // A damaged line and a line cut short are no games.
    write_session_file(kim / session_file_name("mirdal_60_synonym"), "mirdal_60_synonym", 2,
                       "mirdal_60_synonym,completed,not a date\r\nmirdal_60_synonym,compl");
    write_whole_file(kim / "larnivo_settings.txt", "title=synonym\n");
    write_session_file(r.folder_of("park0002") / session_file_name("mirdal_59_antonym"), "mirdal_59_antonym", 4);
    // Three rows from one title and two from the other make 5. The two bad lines in the tail add
    // nothing, and neither does the settings file.
    EXPECT_EQ(r.games_of("kim00001"), 5);
    EXPECT_EQ(r.games_of("park0002"), 4);

    ASSERT_TRUE(r.remove("kim00001").ok());
    // The whole folder has to go, including the settings file, not just the session files that
    // were counted.
    EXPECT_FALSE(fs::exists(kim));
    EXPECT_EQ(r.games_of("kim00001"), 0);
    EXPECT_EQ(r.games_of("park0002"), 4);  // the others' files stay
    EXPECT_EQ(names(r), (std::vector<std::string>{"박순자"}));
}

TEST_F(PlayersTest, FilesThatCannotBeDeletedKeepThePlayerListed) {
    PlayerRoster r = roster({"kim00001"});
    ASSERT_TRUE(r.add("김영희", kGuest).ok());
    const fs::path file = r.folder_of("kim00001") / session_file_name("mirdal_59_antonym");
    write_session_file(file, "mirdal_59_antonym", 2);
    const std::string before = read_whole_file(list_file());
    {
        testing_support::UndeletableFile hold(file);
        // Where the file cannot be held, the removal would succeed and the checks below would fail
        // for no good reason, so the test stops here as skipped.
        if (!hold.held()) GTEST_SKIP() << "no way to keep a file from deletion here";
        const auto removed = r.remove("kim00001");
        EXPECT_NE(removed.error, 0);
        // The player must stay listed while files remain, otherwise nothing would point to the
        // folder any more and the removal could not be tried again.
        EXPECT_NE(r.find("kim00001"), nullptr);
        EXPECT_EQ(read_whole_file(list_file()), before);
        EXPECT_TRUE(fs::exists(file));
    }
    // The id is retired all the same; once the file is free, removal works.
    EXPECT_EQ(read_whole_file(root / PLAYERS_FOLDER / RETIRED_IDS_FILE), "kim00001\n");
    // The id is already in the retired file from the failed attempt, and that must not stop a
    // second removal from finishing.
    ASSERT_TRUE(r.remove("kim00001").ok());
    EXPECT_TRUE(r.empty());
    EXPECT_FALSE(fs::exists(r.folder_of("kim00001")));
}

}  // namespace
}  // namespace larnivo
