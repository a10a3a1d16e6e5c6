// Session log: the session lifecycle and the row it leaves in the file. The
// row's form, the clock and the append have tests of their own.
#include "shared/shared_session_logger.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include "shared/session_row.h"
#include "engine/platform.h"
#include "support/portable.h"
#include "support/temp_dir.h"

using namespace larnivo;

namespace fs = std::filesystem;

namespace {

const char* const kKey = "mirdal_59_antonym";
// Taken from the same key the loggers get, so the tests look for the file under the name the
// logger should use.
const std::string kFile = session_file_name(kKey);
// Spelled out instead of calling session_header(), so a change to the columns there makes the byte
// comparisons below fail.
const std::string kHeader =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

LocalMicros at(int y, int mo, int d, int h, int mi, int s, int micros = 0) {
    return local_micros(y, mo, d, h, mi, s, micros);
}

// Counters are named: a counter given as text does not compile.
template <typename Key, typename = void>
struct CountsBy : std::false_type {};
// Chosen only when calling increment() with a Key compiles; otherwise the false_type above
// remains. The call passes one argument, so it relies on the amount having a default.
template <typename Key>
struct CountsBy<Key, std::void_t<decltype(std::declval<SessionLogger&>().increment(std::declval<Key>()))>>
    : std::true_type {};
static_assert(CountsBy<SessionCounter>::value);
// int is refused along with text, so a counter cannot be picked by its number either.
static_assert(!CountsBy<const char*>::value && !CountsBy<std::string>::value && !CountsBy<int>::value);

// Gives each test a logger with a clock the test sets by hand and folders under the temporary
// root.
class SessionLoggerTest : public TempDirTest {
protected:
    // A logger whose clock reads `now`.
    SessionLogger make(const fs::path& log_dir, const fs::path& fallback = {}) {
        // The fallback also lies under root unless a test names one, which keeps rows out of the
        // user's own data folder. The lambda captures this, so a later change to now reaches
        // loggers already made, and a logger must not be used after the fixture is gone.
        return SessionLogger(kKey, log_dir.string(),
                             fallback.empty() ? (root / "fallback").string() : fallback.string(),
                             [this] { return now; });
    }

    // Microseconds of local time. Tests that look only at folders, paths or line counts leave it
    // at 0.
    LocalMicros now = 0;
};

TEST_F(SessionLoggerTest, WorkedExampleIsWrittenByteForByte) {
    fs::path dir = root / "session_logs";
    SessionLogger log = make(dir);

    now = at(2025, 3, 14, 9, 30, 5);
    log.start("ko");
    int total = 0;
    for (int i = 0; i < 120; ++i) {
        // Two wrong answers in each block of 15, and 120 answers make 8 blocks: 16 wrong and 104
        // correct.
        if (i % 15 == 3 || i % 15 == 11) {
            log.increment(SessionCounter::WrongActions);
        } else {
            log.increment(SessionCounter::CorrectActions);
            ++total;
        }
        // set_metric() replaces the value and does not add to it, so repeated calls with the
        // running total end at 104.
        log.set_metric(SessionCounter::Score, total);
    }
    now = at(2025, 3, 14, 9, 41, 47);
    log.finish("completed");

    now = at(2025, 3, 14, 10, 2, 11);
    // With no argument the language is ko, as the second expected row shows.
    log.start();
    for (int i = 0; i < 5; ++i) log.increment(SessionCounter::CorrectActions);
    log.increment(SessionCounter::WrongActions, 2);
    log.set_metric(SessionCounter::Score, 5);
    now = at(2025, 3, 14, 10, 3, 40);
    log.finish("stopped");

    EXPECT_EQ(read_whole_file(dir / kFile),
              kHeader +
                  "mirdal_59_antonym,completed,2025-03-14T09:30:05,2025-03-14T09:41:47,702,ko,0,104,16,0,0,104\r\n"
                  "mirdal_59_antonym,stopped,2025-03-14T10:02:11,2025-03-14T10:03:40,89,ko,0,5,2,0,0,5\r\n");
    // The two paths agree because the row went to the log folder; last_written_path() names the
    // fallback file when the row lands there instead.
    EXPECT_EQ(log.last_written_path(), (dir / kFile).string());
    EXPECT_EQ(log.log_path(), (dir / kFile).string());
}

TEST_F(SessionLoggerTest, TimesCutToSecondsAndDurationTruncatesTowardZero) {
    struct Case {
        LocalMicros start, end;
        const char* row_tail;  // started_at,ended_at,duration_seconds
    };
    // The duration comes from the full microseconds, not from the cut times. In the first case
    // 09:30:05.9 to 09:41:47.1 is 701.2 s, written as 701, although the printed times are 702 s
    // apart. In the last, 29 February 2024 adds a whole day, and 86400.000001 s is written as
    // 86400.
    const Case cases[] = {
        {at(2025, 3, 14, 9, 30, 5, 900000), at(2025, 3, 14, 9, 41, 47, 100000),
         "2025-03-14T09:30:05,2025-03-14T09:41:47,701"},
        // Clock set back during the session: no clamping, truncated toward zero (-3.5 -> -3).
        {at(2025, 3, 14, 10, 0, 0, 500000), at(2025, 3, 14, 9, 59, 57, 0),
         "2025-03-14T10:00:00,2025-03-14T09:59:57,-3"},
        {at(2025, 3, 14, 10, 0, 0), at(2025, 3, 14, 8, 0, 0),
         "2025-03-14T10:00:00,2025-03-14T08:00:00,-7200"},
        // Across midnight and a leap day.
        {at(2024, 2, 28, 23, 59, 59, 999999), at(2024, 3, 1, 0, 0, 0, 0),
         "2024-02-28T23:59:59,2024-03-01T00:00:00,86400"},
    };
    for (const Case& c : cases) {
        // The case's index names its own folder, so each file holds exactly one header and one
        // row.
        fs::path dir = root / std::to_string(&c - cases);
        SessionLogger log = make(dir);
        now = c.start;
        log.start();
        now = c.end;
        log.finish("stopped");
        EXPECT_EQ(read_whole_file(dir / kFile),
                  kHeader + "mirdal_59_antonym,stopped," + c.row_tail + ",ko,0,0,0,0,0,0\r\n");
    }
}

TEST_F(SessionLoggerTest, CallsOutOfOrderAreIgnored) {
    fs::path dir = root / "logs";
    SessionLogger log = make(dir);
    now = at(2025, 3, 14, 10, 0, 0);

    log.finish("stopped");  // never started
    // The folder is made by start(), so a finish() without it leaves nothing on disk.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(log.last_written_path(), "");

    // Values set before start() are lost: the row below has zeros and ko, not 7 and en.
    log.increment(SessionCounter::CorrectActions, 7);
    log.set_metric(SessionCounter::Score, 7);
    log.set_metadata("language", "en");
    log.start();
    EXPECT_TRUE(log.active());
    log.finish("stopped");  // no answers: every counter 0
    EXPECT_FALSE(log.active());
    const std::string expected =
        kHeader + "mirdal_59_antonym,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n";
    EXPECT_EQ(read_whole_file(dir / kFile), expected);

    // The session has already ended, so this adds no second row and the file stays byte for byte
    // the same.
    log.finish("completed");  // second finish
    log.increment(SessionCounter::CorrectActions);
    EXPECT_EQ(read_whole_file(dir / kFile), expected);
}

TEST_F(SessionLoggerTest, SecondStartDiscardsTheRunningSession) {
    fs::path dir = root / "logs";
    SessionLogger log = make(dir);
    now = at(2025, 3, 14, 10, 0, 0);
    log.start();
    log.increment(SessionCounter::CorrectActions, 3);
    log.set_metric(SessionCounter::Score, 3);
    now = at(2025, 3, 14, 10, 5, 0);
    // Replaces the running session without writing a row for it. The three correct answers and the
    // score are gone, and the duration counts from 10:05:00, giving 30 s.
    log.start();
    log.increment(SessionCounter::WrongActions);
    now = at(2025, 3, 14, 10, 5, 30);
    log.finish("stopped");
    EXPECT_EQ(read_whole_file(dir / kFile),
              kHeader + "mirdal_59_antonym,stopped,2025-03-14T10:05:00,2025-03-14T10:05:30,30,ko,0,0,1,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, OnlyTheSixCountersAndTheLanguageAreWritten) {
    fs::path dir = root / "logs";
    SessionLogger log = make(dir);
    now = at(2025, 3, 14, 10, 0, 0);
    log.start("en");
    // A negative metric is written unchanged, as the -2 in the expected row.
    log.set_metric(SessionCounter::LevelsCleared, -2);
    log.increment(SessionCounter::HintsUsed, 4);
    log.increment(SessionCounter::Restarts);
    // There is no column for this name, so it is accepted but leaves no trace in the row.
    log.set_metadata("player", "kim");
    log.finish("paused, by \"user\"");
    EXPECT_EQ(read_whole_file(dir / kFile),
              kHeader + "mirdal_59_antonym,\"paused, by \"\"user\"\"\",2025-03-14T10:00:00,"
                        "2025-03-14T10:00:00,0,en,-2,0,0,4,1,0\r\n");
}

TEST_F(SessionLoggerTest, LogDirectoryIsCreatedWithParentsOnEveryStart) {
    fs::path dir = root / "a" / "b" / "c" / "session_logs";
    SessionLogger log = make(dir);
    log.start();
    EXPECT_TRUE(fs::is_directory(dir));
    log.finish("stopped");

    // Takes the first session's file away together with the parent folders, so the second start()
    // has to make the whole path again.
    fs::remove_all(root / "a");
    log.start();
    EXPECT_TRUE(fs::is_directory(dir));
    log.finish("completed");
    std::string content = read_whole_file(dir / kFile);
    EXPECT_EQ(content.rfind(kHeader, 0), 0u);
    // The header and one row: a newly made file gets its header again, and the first session's row
    // was deleted with the old one.
    EXPECT_EQ(count_line_feeds(content), 2u);
    EXPECT_NE(content.find(",completed,"), std::string::npos);
}

TEST_F(SessionLoggerTest, DirectoryRemovedDuringASessionIsCreatedAgain) {
    fs::path dir = root / "logs";
    SessionLogger log = make(dir);
    log.start();
    fs::remove_all(dir);
    // finish() makes the lost folder again and writes there; the fallback is for a folder that
    // cannot be made, so it must not appear.
    log.finish("stopped");
    EXPECT_EQ(count_line_feeds(read_whole_file(dir / kFile)), 2u);
    EXPECT_FALSE(fs::exists(root / "fallback"));
}

TEST_F(SessionLoggerTest, DefaultLogDirIsBesideTheProgramAndAbsolute) {
    SessionLogger log(kKey);
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    // The path copies the text, so base can be freed on the next line. Normalizing matters because
    // paths compare by their parts and not by the folder they lead to.
    fs::path expected = (fs::path(base) / "session_logs").lexically_normal();
    SDL_free(base);
    EXPECT_TRUE(fs::path(log.log_dir()).is_absolute());
    EXPECT_EQ(fs::path(log.log_dir()), expected);
    EXPECT_EQ(fs::path(log.log_path()), expected / kFile);
    EXPECT_FALSE(log.active());
}

TEST_F(SessionLoggerTest, DefaultFallbackIsThePerUserDataDirectory) {
    // The per-user folder can be moved for a test only where SDL reads it
    // from the environment; on Windows it is the account's AppData folder,
    // which a test must not write into (tests/windows/run checks it there,
    // in Wine's own prefix).
    if (!is_linux()) GTEST_SKIP() << "the per-user folder comes from the environment only on Linux";
    fs::path data_home = root / "xdg";
    // The log folder has to fail here, or the row would never reach the fallback. The empty
    // fallback argument below asks for the default one.
    fs::path dir = uncreatable_dir("primary");
    SessionLogger log(kKey, dir.string(), "", [this] { return now; });
    std::string err;
    {
        // Must stay in force through finish(), which writes the row; it is put back at the end of
        // the block, before the checks.
        testing_support::ScopedEnv xdg("XDG_DATA_HOME", data_home.string());
        log.start();
        // Capturing begins after start(), so only what finish() prints is counted: one line about
        // the fallback, as checked below.
        testing::internal::CaptureStderr();
        log.finish("stopped");
        err = testing::internal::GetCapturedStderr();
    }

    const fs::path landed = data_home / "Larnivo" / kKey / kFile;
    EXPECT_EQ(log.last_written_path(), landed.string());
    EXPECT_EQ(count_line_feeds(read_whole_file(landed)), 2u);
    EXPECT_EQ(count_line_feeds(err), 1u) << err;
}

// The duration is exact whatever the clock gives: start and end at the
// ends of the 64-bit range are some 584,000 years apart, beyond what a
// plain difference of microseconds can hold.
TEST_F(SessionLoggerTest, DurationOfExtremeClockValuesDoesNotOverflow) {
    struct Case {
        LocalMicros start, end;
        const char* duration;
    };
    // The full range is 2^64 - 1 microseconds, or 18446744073709.55 s, cut toward zero in both
    // directions. From the minimum to 0 is 2^63 microseconds, already one more than a signed
    // 64-bit value can hold.
    const Case cases[] = {
        {LLONG_MIN, LLONG_MAX, "18446744073709"},
        {LLONG_MAX, LLONG_MIN, "-18446744073709"},
        {LLONG_MIN, 0, "9223372036854"},
        {0, LLONG_MIN, "-9223372036854"},
        {LLONG_MAX, LLONG_MAX, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        fs::path dir = root / std::to_string(&c - cases);
        SessionLogger log = make(dir);
        now = c.start;
        log.start();
        now = c.end;
        log.finish("stopped");
        const std::string text = read_whole_file(dir / kFile);
        // The expected times come from format_local_seconds() itself, so only the duration is held
        // to a fixed text here.
        EXPECT_NE(text.find("," + format_local_seconds(c.start) + "," + format_local_seconds(c.end) + "," +
                            c.duration + ",ko,"),
                  std::string::npos)
            << text;
    }
}

}  // namespace
