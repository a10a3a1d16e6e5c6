// Reading session files back: the files of tests/fixtures/session_files (the
// same table the page's reader is tested with), the typed values, a file the
// real SessionLogger wrote, a large file, and files that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/session_file_reader.h"
#include "shared/shared_session_logger.h"
#include "support/test_support.h"

using namespace larnivo;

namespace fs = std::filesystem;

namespace {

// The game key passed to each read here; rows under another key are left out of the result and
// only counted.
const char* kKey = "mirdal_59_antonym";
const fs::path kFixtures = fs::path(LARNIVO_SOURCE_DIR) / "tests" / "fixtures" / "session_files";

// One line of cases.txt: a file name and the counts expected from reading it. Rows of other games
// are part of skipped as well as other_games, as the sums in ALargeFileIsReadWhole show, so the
// two numbers overlap and must not be added together.
struct FixtureCase {
    std::string file;
    int rows = 0;
    int skipped = 0;
    int other_games = 0;
};

// Reads the table with whitespace between fields, so a fixture's name cannot contain a space. A
// cases.txt that cannot be opened gives an empty list rather than an error.
std::vector<FixtureCase> fixture_cases() {
    std::vector<FixtureCase> cases;
    std::ifstream in(kFixtures / "cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        FixtureCase c;
        // A line counts only if the name and all three numbers parse; otherwise it is dropped
        // without a message. Text after the third number is ignored.
        if (fields >> c.file >> c.rows >> c.skipped >> c.other_games) cases.push_back(c);
    }
    return cases;
}

// EXPECT_TRUE is used because the ASSERT macros return without a value, which a function returning
// LocalMicros cannot do. After a text that fails to parse, the caller still goes on with whatever
// t holds.
LocalMicros at(const char* text) {
    LocalMicros t = 0;
    EXPECT_TRUE(parse_local_time(text, t)) << text;
    return t;
}

}  // namespace

TEST(SessionFileReader, EveryFixtureGivesItsRowsAndSkippedCount) {
    const std::vector<FixtureCase> cases = fixture_cases();
    // Without this check an unread table would leave the loop with nothing to do, and the test
    // would pass. Raising the number of fixtures does not require changing the 15.
    ASSERT_GE(cases.size(), 15u) << "tests/fixtures/session_files/cases.txt was not read";
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = kFixtures / c.file;
        // A missing fixture ends the whole test here, while a wrong count below is reported and
        // the next fixture is still read.
        ASSERT_TRUE(fs::exists(path));
        // The bytes are kept from before the read and compared again at the end of the loop body,
        // to show that reading leaves the file untouched.
        const std::string before = testing_support::read_file(path);
        const SessionFileContents got = read_session_file(path.string(), kKey);
        // Fixtures with damaged lines must give Read too: damage shows in the skipped count, not
        // in the status.
        EXPECT_EQ(got.status, SessionFileStatus::Read);
        EXPECT_EQ(static_cast<int>(got.rows.size()), c.rows);
        EXPECT_EQ(got.skipped, c.skipped);
        EXPECT_EQ(got.other_games, c.other_games);
        for (const SessionRecord& row : got.rows) EXPECT_EQ(row.game, kKey);
        EXPECT_EQ(testing_support::read_file(path), before) << "the file was changed";
    }
}

TEST(SessionFileReader, RowsAreTypedAsTheGameWroteThem) {
    const SessionFileContents got = read_session_file((kFixtures / "game_written.csv").string(), kKey);
    // An ASSERT, because the lines below index up to rows[1] and would run past the end of a
    // shorter result.
    ASSERT_EQ(got.rows.size(), 3u);
    const SessionRecord& done = got.rows[0];
    EXPECT_EQ(done.status, "completed");
    EXPECT_FALSE(done.ended_early());
    EXPECT_EQ(done.started_at, at("2025-03-14T09:30:05"));
    EXPECT_EQ(done.ended_at, at("2025-03-14T09:41:47"));
    // From 09:30:05 to 09:41:47 is 11 minutes 42 seconds, or 702 s; times are in microseconds,
    // hence the factor of 1000000. The duration_seconds field is checked apart from this
    // difference.
    EXPECT_EQ(done.ended_at - done.started_at, 702LL * 1000000);
    EXPECT_EQ(done.duration_seconds, 702);
    EXPECT_EQ(done.language, "ko");
    EXPECT_EQ(done.correct, 104);
    EXPECT_EQ(done.wrong, 16);
    EXPECT_EQ(done.score, 104);
    EXPECT_EQ(got.rows[1].status, "stopped");
    EXPECT_TRUE(got.rows[1].ended_early());
    EXPECT_EQ(got.rows[1].correct, 5);
    EXPECT_EQ(got.rows[1].wrong, 2);
}

TEST(SessionFileReader, QuotedFieldsKeepCommasQuotesAndLineBreaks) {
    const SessionFileContents got = read_session_file((kFixtures / "quoted_fields.csv").string(), kKey);
    ASSERT_EQ(got.rows.size(), 3u);
    EXPECT_EQ(got.rows[0].status, "completed");
    EXPECT_EQ(got.rows[0].correct, 104);
    EXPECT_EQ(got.rows[1].language, "ko,KR");
    // A CR LF inside quotes belongs to the field and does not end the record, so one row can span
    // two lines of the file. A doubled quote reads as one.
    EXPECT_EQ(got.rows[2].language, "say \"ko\"\r\nnext line");
}

TEST(SessionFileReader, ColumnsAreFoundByTheirNames) {
    const SessionFileContents got = read_session_file((kFixtures / "other_column_order.csv").string(), kKey);
    ASSERT_EQ(got.rows.size(), 2u);
    // The same numbers as the first row of game_written.csv (104, 16, 702), so a reader that went
    // by column position instead of header name would put them in the wrong fields.
    EXPECT_EQ(got.rows[0].status, "completed");
    EXPECT_EQ(got.rows[0].correct, 104);
    EXPECT_EQ(got.rows[0].wrong, 16);
    EXPECT_EQ(got.rows[0].duration_seconds, 702);
    EXPECT_EQ(got.rows[1].language, "ko") << "an empty language reads as ko";
}

TEST(SessionFileReader, ADamagedLineLosesOnlyItself) {
    // The stray quote would otherwise swallow every row after it.
    const SessionFileContents got = read_session_file((kFixtures / "stray_quote.csv").string(), kKey);
    ASSERT_EQ(got.rows.size(), 3u);
    EXPECT_EQ(got.rows[1].correct, 5);
    EXPECT_EQ(got.rows[2].started_at, at("2025-03-15T08:00:00"));
}

TEST(SessionFileReader, ReadsWhatTheLoggerWrites) {
    const fs::path dir = testing_support::make_temp_dir("reader");
    // Starts 0.9 s past the second so that cutting to whole seconds can be seen. The logger's
    // lambda holds clock by reference, so adding to it below moves the logger's time.
    LocalMicros clock = at("2025-03-14T09:30:05") + 900000;
    SessionLogger logger(kKey, dir.string(), dir.string(), [&] { return clock; });
    logger.start("ko");
    for (int i = 0; i < 7; ++i) logger.increment(SessionCounter::CorrectActions);
    logger.increment(SessionCounter::WrongActions, 3);
    logger.set_metric(SessionCounter::Score, 7);
    // 09:30:05.9 plus 65 s is 09:31:10.9. Both ends lose the same fraction in the file, and the
    // duration stays 65.
    clock += 65LL * 1000000;
    logger.finish("stopped");
    logger.start("ko");
    clock += 3LL * 1000000;
    logger.finish("completed");

    const SessionFileContents got = read_session_file(logger.log_path(), kKey);
    ASSERT_EQ(got.rows.size(), 2u);
    EXPECT_EQ(got.skipped, 0);
    EXPECT_EQ(got.rows[0].status, "stopped");
    EXPECT_EQ(got.rows[0].started_at, at("2025-03-14T09:30:05")) << "the fraction is cut off in the file";
    EXPECT_EQ(got.rows[0].duration_seconds, 65);
    EXPECT_EQ(got.rows[0].correct, 7);
    EXPECT_EQ(got.rows[0].wrong, 3);
    EXPECT_EQ(got.rows[0].score, 7);
    EXPECT_EQ(got.rows[1].status, "completed");
    // The seven correct answers of the first session must not carry over: start() begins again
    // from zero.
    EXPECT_EQ(got.rows[1].correct, 0);
    fs::remove_all(dir);
}

TEST(SessionFileReader, ALargeFileIsReadWhole) {
    const fs::path dir = testing_support::make_temp_dir("reader-large");
    const fs::path path = dir / "sessions.csv";
    std::string text = csv_record(session_columns());
    const int kRows = 20000;
    for (int i = 0; i < kRows; ++i) {
        // Rows 9, 19, 29 and so on belong to another game: 2000 of the 20000.
        const std::string key = i % 10 == 9 ? "another_game" : kKey;
        // The values must stand in the order of session_columns(), since the header above is made
        // from it. The correct count and the score cycle through 0 to 120.
        text += csv_record({key, i % 3 ? "completed" : "stopped", "2025-03-14T09:30:05", "2025-03-14T09:41:47",
                            "702", "ko", "0", std::to_string(i % 121), "3", "0", "0", std::to_string(i % 121)});
        // One extra line with two fields instead of twelve, in the middle of the file, so rows on
        // both sides of it must survive.
        if (i == 12345) text += "damaged,line\r\n";
    }
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the read. Binary mode keeps each CR LF as written on Windows.
    std::ofstream(path, std::ios::binary) << text;
    const SessionFileContents got = read_session_file(path.string(), kKey);
    EXPECT_EQ(got.rows.size(), static_cast<std::size_t>(kRows - kRows / 10));
    EXPECT_EQ(got.other_games, kRows / 10);
    // 2000 rows of the other game plus the one damaged line make 2001; the rows kept are 18000.
    EXPECT_EQ(got.skipped, kRows / 10 + 1);
    // The last row, i = 19999, is the other game's, so the last one kept is i = 19998, and 19998 %
    // 121 is 33.
    EXPECT_EQ(got.rows.back().correct, (kRows - 2) % 121);
    fs::remove_all(dir);
}

TEST(SessionFileReader, MissingAndUnreadableFilesSaySo) {
    const fs::path dir = testing_support::make_temp_dir("reader-missing");
    const SessionFileContents missing = read_session_file((dir / "none.csv").string(), kKey);
    EXPECT_EQ(missing.status, SessionFileStatus::Missing);
    EXPECT_TRUE(missing.rows.empty());
    EXPECT_EQ(missing.skipped, 0);

    const SessionFileContents folder = read_session_file(dir.string(), kKey);
    // A path that exists but is a directory is told apart from one that does not exist, and comes
    // with an error text.
    EXPECT_EQ(folder.status, SessionFileStatus::Unreadable);
    EXPECT_FALSE(folder.error.empty());

    // Far beyond any session file (sparse, so it costs no disk).
    const fs::path huge = dir / "huge.csv";
    std::ofstream(huge, std::ios::binary) << csv_record(session_columns());
    // Grows the file to 33 MiB, with zero bytes after a valid header. The error text is checked
    // below so that the refusal is known to be for the size and not for those zeros.
    fs::resize_file(huge, 33u * 1024 * 1024);
    const SessionFileContents too_large = read_session_file(huge.string(), kKey);
    EXPECT_EQ(too_large.status, SessionFileStatus::Unreadable);
    EXPECT_NE(too_large.error.find("too large"), std::string::npos);
    fs::remove_all(dir);
}

TEST(SessionFileReader, TwoFilesReadAsOne) {
    const SessionFileContents both = read_session_files(
        {(kFixtures / "game_written.csv").string(), "/nonexistent/larnivo/none.csv",
         (kFixtures / "half_row.csv").string()},
        kKey);
    // The missing path in the middle neither stops the read nor changes the status. Three rows
    // come from game_written.csv and two from half_row.csv, and the skipped counts are summed in
    // the same way.
    EXPECT_EQ(both.status, SessionFileStatus::Read);
    EXPECT_EQ(both.rows.size(), 5u);
    EXPECT_EQ(both.skipped, 1);
    // Missing is the answer when none of the paths exists.
    EXPECT_EQ(read_session_files({"/nonexistent/a.csv", "/nonexistent/b.csv"}, kKey).status,
              SessionFileStatus::Missing);
}

TEST(SessionFileReader, LocalTimes) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Either T or a space may separate date and time, and a fraction is optional but needs a digit
    // after the point. The time part is required, a zone letter is refused, and the ranges are
    // checked: 29 February passes in 2024 but not in 2025, and hour 24 and minute 60 fail.
    const Case cases[] = {
        {"2025-03-14T09:30:05", true},   {"2024-02-29T00:00:00", true},  {"2025-03-14 09:30:05", true},
        {"2025-03-14T09:30:05.5", true}, {"2025-02-29T00:00:00", false}, {"2025-03-14T24:00:00", false},
        {"2025-03-14T09:60:00", false},  {"2025-03-14", false},          {"2025-03-14T09:30:05Z", false},
        {"2025-03-14T09:30:05.", false}, {"", false},                    {"2025/03/14T09:30:05", false},
    };
    for (const Case& c : cases) {
        LocalMicros t = 0;
        EXPECT_EQ(parse_local_time(c.text, t), c.valid) << c.text;
    }
    // Counted from 1970-01-01T00:00:00 with no zone applied: one day and one second is 86401 s.
    EXPECT_EQ(at("1970-01-02T00:00:01"), (86400LL + 1) * 1000000);
    // The digits are a decimal fraction, so .25 is 250000 microseconds and not 25.
    EXPECT_EQ(at("2025-03-14T09:30:05.25") - at("2025-03-14T09:30:05"), 250000);
    EXPECT_EQ(format_local_seconds(at("2025-03-14T09:30:05")), "2025-03-14T09:30:05");
}

// The fields reader, which copies rows into the merged file of everyone's
// records, takes the same rows as the typed reader from every fixture, and
// each row's twelve fields, read again as a session row, are the same game.
TEST(SessionFileFieldsReader, TakesTheRowsTheTypedReaderTakesInTheGamesColumns) {
    for (const FixtureCase& c : fixture_cases()) {
        SCOPED_TRACE(c.file);
        const std::string path = (kFixtures / c.file).string();
        const SessionFileContents typed = read_session_file(path, kKey);
        const SessionFileFields fields = read_session_file_fields(path, kKey);
        EXPECT_EQ(fields.status, typed.status);
        EXPECT_EQ(fields.skipped, typed.skipped);
        ASSERT_EQ(fields.rows.size(), typed.rows.size());
        for (std::size_t i = 0; i < fields.rows.size(); ++i) {
            ASSERT_EQ(fields.rows[i].size(), session_columns().size());
            // Puts the twelve fields back into a one-row file text and parses it in memory. This
            // works only if the fields come in the order of session_header(), whatever order the
            // fixture had.
            const SessionFileContents again = parse_session_text(session_header() + csv_record(fields.rows[i]), kKey);
            ASSERT_EQ(again.rows.size(), 1u) << csv_record(fields.rows[i]);
            const SessionRecord& a = again.rows[0];
            const SessionRecord& b = typed.rows[i];
            EXPECT_EQ(a.status, b.status);
            EXPECT_EQ(a.started_at, b.started_at);
            EXPECT_EQ(a.ended_at, b.ended_at);
            EXPECT_EQ(a.duration_seconds, b.duration_seconds);
            // An empty language stays empty in the fields but reads as ko in the typed row;
            // parsing the fields again applies the same default, so the two agree.
            EXPECT_EQ(a.language, b.language);
            EXPECT_EQ(a.correct, b.correct);
            EXPECT_EQ(a.wrong, b.wrong);
            EXPECT_EQ(a.score, b.score);
        }
    }
}

TEST(SessionFileFieldsReader, FieldsStayAsWrittenAndOtherColumnsComeInTheGamesOrder) {
    const SessionFileFields written = read_session_file_fields((kFixtures / "game_written.csv").string(), kKey);
    ASSERT_FALSE(written.rows.empty());
    const std::string text = testing_support::read_file(kFixtures / "game_written.csv");
    // The first row's record, as the game wrote it, is in the file.
    EXPECT_NE(text.find(csv_record(written.rows[0])), std::string::npos);

    const SessionFileFields other = read_session_file_fields((kFixtures / "other_column_order.csv").string(), kKey);
    ASSERT_EQ(other.rows.size(), 2u);
    // Cells with no value stay empty strings here, including the language that the typed reader
    // turns into ko. The parentheses around the vector keep the macro from splitting its arguments
    // at the commas inside the braces.
    EXPECT_EQ(other.rows[1], (std::vector<std::string>{"mirdal_59_antonym", "stopped", "2025-03-14T10:02:11",
                                                       "2025-03-14T10:03:40", "89", "", "", "5", "2", "", "", "5"}));
    EXPECT_EQ(read_session_file_fields((kFixtures / "no_such_file.csv").string(), kKey).status,
              SessionFileStatus::Missing);
}
