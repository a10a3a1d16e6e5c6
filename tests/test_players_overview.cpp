/*
 * Checks the per-player figures and the merged CSV export against a stored fixture and against
 * small hand-made records. The fixture tests copy a log folder into a temporary directory, load it
 * through a roster, and compare build_overview and export_all_records with an expected.json and a
 * reference file. The other tests build SessionRecord values or CSV text in memory and pin down
 * rounding, week limits, ordering and damaged input. The current time is passed in as a fixed
 * value, so results do not depend on the day of the run. The export tests write only below the
 * temporary root.
 */
#include "shared/players_overview.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/session_row.h"
#include "shared/texts.h"
#include "support/json_reader.h"
#include "support/temp_dir.h"
#include "titles/series_texts.h"

namespace larnivo {
namespace {

namespace fs = std::filesystem;
using testing_support::JsonReader;
using testing_support::JsonValue;

const fs::path kFixture = fs::path(LARNIVO_SOURCE_DIR) / "tests" / "fixtures" / "overview";
const std::string kGuest = "손님";

// Walks the shared table and returns the first text whose key matches. An unknown key marks the
// test as failed but does not stop it; the caller goes on with an empty string.
std::string series_text(const std::string& key) {
    for (const SeriesText& t : SERIES_TEXTS)
        if (key == t.key) return t.text;
    ADD_FAILURE() << "no text " << key;
    return {};
}

// A text that does not parse fails the test without ending it, so the caller still receives a
// value; t starts at 0 to keep that value defined when the parser leaves it alone.
LocalMicros at(const std::string& text) {
    LocalMicros t = 0;
    EXPECT_TRUE(parse_local_time(text, t)) << text;
    return t;
}

// The end is computed from the start and the length, so the two times and duration_seconds agree.
// A negative length is allowed and puts the end before the start, as a clock set back during a
// game would.
SessionRecord game(const std::string& start, std::int64_t seconds, std::int64_t right, std::int64_t wrong) {
    SessionRecord r;
    r.game = "mirdal_59_antonym";
    r.status = "completed";
    r.started_at = at(start);
    r.ended_at = r.started_at + seconds * kMicrosPerSecond;
    r.duration_seconds = seconds;
    r.correct = right;
    r.wrong = wrong;
    r.score = right;
    return r;
}

std::string date_text(const LocalDate& d) {
    // Ten characters and the terminator are needed for a four-digit year; snprintf cuts off
    // anything beyond the buffer instead of writing past it.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// The texts the screens make of a row's figures, from the shared table.
std::string recent_text(const OverviewRow& row) {
    // A negative percentage means that no answers were given. It has to be caught before the
    // formatting, or the player would be shown -1 as a share.
    if (row.recent_percent < 0) return series_text("overview_no_answers");
    return fill_text(series_text("overview_percent"), {{"percent", std::to_string(row.recent_percent)}});
}
std::string last_played_text(const OverviewRow& row, LocalMicros now) {
    if (!row.last_played) return series_text("overview_never");
    const LocalDate& d = *row.last_played;
    const std::vector<std::pair<std::string, std::string>> values{
        {"year", std::to_string(d.year)}, {"month", std::to_string(d.month)}, {"day", std::to_string(d.day)}};
    // The year decides which text is used: with now in December 2026, a game of 2026 takes
    // overview_date and one of 2025 takes overview_date_year. The same three values are handed to
    // both.
    return fill_text(series_text(d.year == local_date_of(now).year ? "overview_date" : "overview_date_year"), values);
}

// Gives each test its own copy of the fixture's log folder, because the export writes its merged
// file into the folder it is given and must not touch the source tree.
class OverviewFixture : public TempDirTest {
protected:
    // The order matters: the base class has to set up root first, and expected.json must be parsed
    // before the copy and the clock, since both the folder's name and the time come from it.
    void SetUp() override {
        TempDirTest::SetUp();
        expected = JsonReader::parse(read_whole_file(kFixture / "expected.json"));
        folder = root / "session_logs";
        // Without the recursive option only the files directly in the folder would be copied, not
        // those in its subfolders.
        fs::copy(kFixture / expected["folder"].text, folder, fs::copy_options::recursive);
        now = at(expected["now"].text);
    }
    JsonValue expected;
    fs::path folder;
    LocalMicros now = 0;
};

TEST_F(OverviewFixture, EveryTitlesFiguresAreTheOnesTheFixtureExpects) {
    const PlayerRoster roster(folder);
    ASSERT_EQ(roster.damaged_lines(), 0);
    ASSERT_EQ(expected["guest"].text, kGuest);
    // Fixes the number of titles, so that an empty or shortened fixture cannot make the loop below
    // pass without checking anything.
    ASSERT_EQ(expected["titles"].members.size(), 3u);
    for (const auto& [key, rows] : expected["titles"].members) {
        const std::vector<OverviewRow> overview = build_overview(load_player_rows(folder, roster, key, kGuest), now);
        // Has to stop the test on a difference, because the loop uses the same index for both
        // lists.
        ASSERT_EQ(overview.size(), rows.items.size()) << key;
        for (std::size_t i = 0; i < overview.size(); ++i) {
            const OverviewRow& got = overview[i];
            const JsonValue& want = rows.items[i];
            SCOPED_TRACE(key + " / " + want["name"].text);
            EXPECT_EQ(got.id, want["id"].text);
            EXPECT_EQ(got.name, want["name"].text);
            EXPECT_EQ(got.games, want["games"].number);
            EXPECT_EQ(got.this_week.games, want["this_week"]["games"].number);
            EXPECT_EQ(got.this_week.minutes(), want["this_week"]["minutes"].number);
            EXPECT_EQ(got.last_week.games, want["last_week"]["games"].number);
            EXPECT_EQ(got.last_week.minutes(), want["last_week"]["minutes"].number);
            EXPECT_EQ(got.recent_percent, want["recent_percent"].number);
            EXPECT_EQ(recent_text(got), want["recent_text"].text);
            // A null in the fixture means never played. Otherwise the date is compared only when
            // there is one; a missing date is reported as a failure instead of reading an empty
            // optional.
            if (want["last_played"].is_null()) EXPECT_FALSE(got.last_played.has_value());
            else if (got.last_played) EXPECT_EQ(date_text(*got.last_played), want["last_played"].text);
            else ADD_FAILURE() << "no last day";
            EXPECT_EQ(last_played_text(got, now), want["last_played_text"].text);
            // Compared as one vector, so the length and the order of the trend count as well as
            // its values.
            std::vector<int> trend;
            for (const JsonValue& v : want["trend"].items) trend.push_back(static_cast<int>(v.number));
            EXPECT_EQ(got.trend, trend);
        }
    }
}

TEST_F(OverviewFixture, TheMergedFileHoldsEveryonesRowsByteForByte) {
    const PlayerRoster roster(folder);
    // Starts at a value that is not success, so the 0 expected below shows that the export itself
    // set it.
    int error = -1;
    const auto path = export_all_records(folder, roster,
                                         {"mirdal_59_antonym", "mirdal_60_synonym", "mirdal_61_proverb"}, kGuest,
                                         now, &error);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(fs::u8path(*path), folder / expected["merged_file_name"].text);
    const std::string bytes = read_whole_file(fs::u8path(*path));
    EXPECT_EQ(bytes, read_whole_file(kFixture / expected["merged_file"].text));
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // starts-with check for the byte-order mark and the first columns.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBFplayer,game,status,", 0), 0u);
    // Every line ends in CR LF, and nothing else does.
    std::size_t crlf = 0;
    // Adds 1 for each CR directly followed by LF. A lone LF would be counted by count_line_feeds
    // but not here, and the totals would differ. Writing i + 1 < size keeps the limit from
    // wrapping round on an empty file, as size - 1 would.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) crlf += bytes[i] == '\r' && bytes[i + 1] == '\n';
    EXPECT_EQ(crlf, count_line_feeds(bytes));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    const ParsedMerged parsed = parse_merged_csv(bytes);
    EXPECT_EQ(parsed.damaged_lines, 0);
    ASSERT_EQ(parsed.rows.size(), 19u);  // 12 + 2 + 3 + 2
    EXPECT_EQ(parsed.rows.front().player, "김영희");
    // Index 14 is 12 + 2, the first row of the third group in the sum above. Its name holds a
    // comma and quotes, so it also shows that a quoted name survives the file.
    EXPECT_EQ(parsed.rows[14].player, "박순자, \"꽃\"");
    EXPECT_EQ(parsed.rows.back().player, kGuest);
    // The player's name is held apart from the fields, so a row has exactly as many fields as a
    // session file has columns.
    for (const MergedRow& row : parsed.rows) EXPECT_EQ(row.fields.size(), session_columns().size());
}

// With now on Wednesday the 16th, this week runs from Monday the 14th to Sunday the 20th and last
// week from the 7th to the 13th. A game belongs to the week in which it starts.
TEST(Overview, WeeksStartOnMondayAndMinutesRoundHalfUp) {
    const LocalMicros now = at("2026-12-16T15:00:00");  // Wednesday
    struct Case {
        std::vector<SessionRecord> games;
        int this_games;
        std::int64_t this_minutes;
        int last_games;
        std::int64_t last_minutes;
    };
    // Seconds are summed before they are rounded: 89 + 1 = 90 seconds is 1.5 minutes and gives 2,
    // while rounding each game first would give 1 + 0. 29 seconds give 0 and 30 give 1. A game
    // later in the current week than now still counts.
    const std::vector<Case> cases{
        {{game("2026-12-13T23:59:59", 29, 1, 0)}, 0, 0, 1, 0},
        {{game("2026-12-14T00:00:00", 30, 1, 0)}, 1, 1, 0, 0},
        {{game("2026-12-14T00:00:00", 89, 1, 0), game("2026-12-20T23:59:59", 1, 1, 0)}, 2, 2, 0, 0},
        {{game("2026-12-07T00:00:00", 90, 1, 0), game("2026-12-06T23:59:59", 600, 1, 0)}, 0, 0, 1, 2},
        {{game("2026-12-15T10:00:00", -300, 1, 0)}, 1, 0, 0, 0},  // a clock set back counts no time
        {{game("2026-12-21T00:00:00", 600, 1, 0)}, 0, 0, 0, 0},   // next week's (a clock set ahead)
    };
    // The index is printed with each failure to tell which case of the table broke.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto rows = build_overview({PlayerRows{"aaaaaaaa", "가", cases[i].games}}, now);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].this_week.games, cases[i].this_games) << i;
        EXPECT_EQ(rows[0].this_week.minutes(), cases[i].this_minutes) << i;
        EXPECT_EQ(rows[0].last_week.games, cases[i].last_games) << i;
        EXPECT_EQ(rows[0].last_week.minutes(), cases[i].last_minutes) << i;
    }
}

TEST(Overview, RecentShareAndTrendFollowTheStartTimesNotTheFileOrder) {
    const LocalMicros now = at("2026-12-16T15:00:00");
    // Seven games, the file's order shuffled; by start: g1 .. g7.
    const std::vector<SessionRecord> games{
        game("2026-12-05T10:00:00", 60, 1, 1),  // g5: 50
        game("2026-12-01T10:00:00", 60, 9, 1),  // g1: 90, not among the last five
        game("2026-12-07T10:00:00", 60, 0, 0),  // g7: no answers
        game("2026-12-02T10:00:00", 60, 0, 9),  // g2: 0, not among the last five
        game("2026-12-06T10:00:00", 60, 7, 1),  // g6: 87.5 -> 88
        game("2026-12-03T10:00:00", 60, 1, 7),  // g3: 12.5 -> 13
        game("2026-12-04T10:00:00", 60, 3, 0),  // g4: 100
    };
    const auto rows = build_overview({PlayerRows{"aaaaaaaa", "가", games}}, now);
    ASSERT_EQ(rows.size(), 1u);
    // g3..g7: right 1+3+1+7+0 = 12 of 8+3+2+8+0 = 21: 57.1 -> 57.
    EXPECT_EQ(rows[0].recent_percent, 57);
    // In order of start, with -1 holding the place of the game without answers. The outer
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(rows[0].trend, (std::vector<int>{90, 0, 13, 100, 50, 88, -1}));
    ASSERT_TRUE(rows[0].last_played.has_value());
    EXPECT_EQ(*rows[0].last_played, (LocalDate{2026, 12, 7}));
    EXPECT_EQ(rows[0].games, 7);

    // Half up at exactly one half; none at all without answers.
    const auto half = build_overview({PlayerRows{"", "손님", {game("2026-12-01T10:00:00", 60, 1, 1),
                                                              game("2026-12-02T10:00:00", 60, 0, 0)}}},
                                     now);
    // The second game adds neither right nor wrong answers, so the share stays 1 of 2.
    EXPECT_EQ(half[0].recent_percent, 50);
    const auto one_of_eight = build_overview({PlayerRows{"", "손님", {game("2026-12-01T10:00:00", 60, 1, 7)}}}, now);
    EXPECT_EQ(one_of_eight[0].recent_percent, 13);
    const auto none = build_overview({PlayerRows{"", "손님", {game("2026-12-01T10:00:00", 60, 0, 0)}}}, now);
    EXPECT_EQ(none[0].recent_percent, -1);
    // A game without answers still leaves an entry of -1 in the trend, whereas the player below,
    // who has no games, has an empty one.
    EXPECT_EQ(none[0].trend, (std::vector<int>{-1}));
    const auto never = build_overview({PlayerRows{"bbbbbbbb", "나", {}}}, now);
    EXPECT_EQ(never[0].recent_percent, -1);
    EXPECT_FALSE(never[0].last_played.has_value());
    EXPECT_TRUE(never[0].trend.empty());
    EXPECT_EQ(never[0].games, 0);
}

TEST(Overview, TheTrendKeepsTheLastTenGames) {
    std::vector<SessionRecord> games;
    // Game i has i right of 13 answers and starts on day 10 + i, from the 10th to the 23rd, so the
    // day has two digits and the list is already in order of start.
    for (int i = 0; i < 14; ++i)
        games.push_back(game("2026-11-" + std::to_string(10 + i) + "T10:00:00", 60, i, 13 - i));
    const auto rows = build_overview({PlayerRows{"aaaaaaaa", "가", games}}, at("2026-12-16T15:00:00"));
    ASSERT_EQ(rows[0].trend.size(), 10u);
    // Rounds half up in whole numbers: (200 * right + total) / (2 * total) is 813 / 26 = 31 for 4
    // of 13. Games 0 to 3 have dropped out of the trend.
    EXPECT_EQ(rows[0].trend.front(), (4 * 200 + 13) / 26);  // the fifth game: 4 of 13
    EXPECT_EQ(rows[0].trend.back(), 100);
}

TEST(MergedFile, FormatAndParseAgreeOnAwkwardNamesAndFields) {
    std::vector<std::string> fields{"mirdal_59_antonym", "completed", "2026-12-01T10:00:00", "2026-12-01T10:10:00",
                                    "600", "ko", "2", "10", "3", "0", "0", "10"};
    // The names cover a comma with quotes, a single quote mark, spaces at both ends that must not
    // be trimmed, and a character of four bytes in UTF-8.
    std::vector<MergedRow> rows{{"Kim, \"Jr\"", fields}, {"\"", fields}, {" 가 나 ", fields}, {"😀", fields}};
    rows[1].fields[5] = "a,\"b\"";
    rows[2].fields[5] = "say \"ko\"\r\nnext line";  // a line break a session file may hold
    rows[3].fields[1] = "two\nlines\rand more";
    const std::string text = format_merged_csv(rows);
    // The quoting rule in full: a name with a comma or quote is wrapped in quotes and each quote
    // inside is doubled, while plain fields are written bare.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBFplayer,game,status,started_at,ended_at,duration_seconds,language,"
                         "levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score\r\n"
                         "\"Kim, \"\"Jr\"\"\",mirdal_59_antonym,completed,",
                         0),
              0u);
    const ParsedMerged parsed = parse_merged_csv(text);
    EXPECT_EQ(parsed.damaged_lines, 0);
    ASSERT_EQ(parsed.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(parsed.rows[i].player, rows[i].player);
        EXPECT_EQ(parsed.rows[i].fields, rows[i].fields);
    }
    // Without rows the file still has its byte-order mark and header line.
    EXPECT_EQ(format_merged_csv({}), "\xEF\xBB\xBFplayer," + session_header());
}

TEST(MergedFile, AFileFromElsewhereIsReadAsFarAsItCanBe) {
    const std::string header = "player," + session_header();
    // The name is one character of three bytes, so substr(3) in the cases starts at the comma
    // after it and substr(4) at the game's column.
    const std::string row = "가,mirdal_59_antonym,completed,2026-12-01T10:00:00,2026-12-01T10:10:00,600,ko,2,10,3,0,0,10";
    struct Case {
        std::string what;
        std::string text;
        std::size_t rows;
        int damaged;
    };
    // Damage stays with its own line and good rows after it are still read. A wrong header counts
    // as one damaged line. A last row without a line end is damaged even though its fields are all
    // there, since the final 10 may have become 1; a header without one is accepted.
    const std::vector<Case> cases{
        {"no byte-order mark, LF only", "player,game\n" + row + "\n" + row + "\n", 2, 1},
        {"LF only with the header", std::string(header).replace(header.size() - 2, 2, "\n") + row + "\n", 1, 0},
        {"a row short of a field", header + "가,mirdal_59_antonym\r\n" + row + "\r\n", 1, 1},
        {"a stray quote", header + "가\"나" + row.substr(3) + "\r\n" + row + "\r\n", 1, 1},
        {"a row without the player column", header + row.substr(4) + "\r\n", 0, 1},
        {"an empty player", header + "," + row.substr(row.find(',') + 1) + "\r\n", 0, 1},
        {"cut short", header + row + "\r\n" + row.substr(0, row.size() - 1), 1, 1},
        {"a quote never closed before good rows", header + "\"" + row + "\r\n" + row + "\r\n" + row + "\r\n", 2, 1},
        {"a quoted line break", header + "\"가\r\n나\"" + row.substr(3) + "\r\n" + row + "\r\n", 2, 0},
        {"no line end at all, as an editor leaves it", header.substr(0, header.size() - 2), 0, 0},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        const ParsedMerged parsed = parse_merged_csv(c.text);
        EXPECT_EQ(parsed.rows.size(), c.rows) << c.what;
        EXPECT_EQ(parsed.damaged_lines, c.damaged) << c.what;
    }
}

class ExportTest : public TempDirTest {};

TEST_F(ExportTest, AFileThatCannotBeWrittenGivesNothingAndLeavesWhatWasThere) {
    const LocalMicros now = at("2026-12-16T15:00:00");
    const PlayerRoster roster(root);
    // A folder with the merged file's name: nothing can take its place.
    fs::create_directories(root / merged_file_name(now) / "in the way");
    // Starts at 0 so that the check for a non-zero value shows the failed export reported its
    // error.
    int error = 0;
    EXPECT_FALSE(export_all_records(root, roster, {"mirdal_59_antonym"}, kGuest, now, &error).has_value());
    EXPECT_NE(error, 0);
    EXPECT_TRUE(fs::is_directory(root / merged_file_name(now)));
    // A failed export must not leave a partly written neighbour behind.
    EXPECT_FALSE(fs::exists(root / (merged_file_name(now) + ".tmp")));
}

TEST_F(ExportTest, RowsWithQuotesCommasAndLineBreaksComeBackAsTheyWere) {
    const LocalMicros now = at("2026-12-16T15:00:00");
    const fs::path source = fs::path(LARNIVO_SOURCE_DIR) / "tests" / "fixtures" / "session_files" / "quoted_fields.csv";
    const std::string key = "mirdal_59_antonym";
    // The copy needs the name that session files of this title have, or the export would not find
    // it. With no players set up in this folder, its rows belong to the guest.
    fs::copy_file(source, root / session_file_name(key));
    const PlayerRoster roster(root);
    const auto path = export_all_records(root, roster, {key}, kGuest, now);
    ASSERT_TRUE(path.has_value());
    const ParsedMerged parsed = parse_merged_csv(read_whole_file(fs::u8path(*path)));
    const SessionFileFields fields = read_session_file_fields(source.string(), key);
    EXPECT_EQ(parsed.damaged_lines, 0);
    ASSERT_EQ(parsed.rows.size(), fields.rows.size());
    // Keeps the comparison from passing on an empty or nearly empty file.
    ASSERT_GE(parsed.rows.size(), 3u);
    for (std::size_t i = 0; i < parsed.rows.size(); ++i) {
        EXPECT_EQ(parsed.rows[i].player, kGuest);
        EXPECT_EQ(parsed.rows[i].fields, fields.rows[i]);
    }
}

TEST_F(ExportTest, WithNobodysGamesTheFileHoldsTheHeaderAndTheGuestOnlyWhenTheyPlayed) {
    const LocalMicros now = at("2027-01-04T08:00:00");
    EXPECT_EQ(merged_file_name(now), "larnivo_all_records_2027-01-04.csv");
    const PlayerRoster roster(root);
    const auto path = export_all_records(root, roster, {"mirdal_59_antonym"}, kGuest, now);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(read_whole_file(fs::u8path(*path)), "\xEF\xBB\xBFplayer," + session_header());
    // A guest without games gets no row, so the list is empty rather than holding one line of
    // zeros.
    EXPECT_TRUE(load_player_rows(root, roster, "mirdal_59_antonym", kGuest).empty());
}

}  // namespace
}  // namespace larnivo
