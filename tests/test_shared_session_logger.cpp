// Session log: the exact bytes of the CSV file, the session lifecycle, and
// where a row goes when its directory or file cannot take it.
#include "shared/shared_session_logger.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform.h"
#include "support/portable.h"

namespace fs = std::filesystem;

namespace {

const char* const kKey = "mirdal_59_antonym";
const char* const kFile = "mirdal_59_antonym_sessions.csv";
const std::string kHeader =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

// Local naive time as the logger counts it: days since 1970-01-01 counted
// year by year and month by month (slow and plain, unlike the logger's).
LocalMicros at(int y, int mo, int d, int h, int mi, int s, int micros = 0) {
    auto leap = [](int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; };
    const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t days = 0;
    for (int year = 1970; year < y; ++year) days += leap(year) ? 366 : 365;
    for (int year = y; year < 1970; ++year) days -= leap(year) ? 366 : 365;
    for (int month = 1; month < mo; ++month) days += month_days[month - 1] + (month == 2 && leap(y));
    days += d - 1;
    return ((days * 24 + h) * 60 + mi) * std::int64_t{60} * 1000000 + std::int64_t{s} * 1000000 + micros;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::size_t count_lines(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (c == '\n');
    return n;
}

class SessionLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testing_support::make_temp_dir("log");
    }
    void TearDown() override {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root, ec);
    }

    // A logger whose clock reads `now`.
    SessionLogger make(const fs::path& log_dir, const fs::path& fallback = {}) {
        return SessionLogger(kKey, log_dir.string(),
                             fallback.empty() ? (root / "fallback").string() : fallback.string(),
                             [this] { return now; });
    }

    // A directory path that cannot be created, whoever runs the test and
    // wherever: under a read-only parent where its permission holds (an
    // ordinary user on Linux or macOS); where it does not (root ignores it,
    // and Windows has no such bit for folders), the path runs through a
    // regular file instead.
    fs::path uncreatable_dir(const std::string& name) {
        fs::path parent = root / (name + "-readonly");
        fs::create_directory(parent);
        fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        std::error_code ec;
        if (!fs::create_directory(parent / "probe", ec) && ec) return parent / "session_logs";
        fs::remove(parent / "probe", ec);
        fs::path file = root / (name + "-file");
        write_file(file, "not a directory\n");
        return file / "session_logs";
    }

    fs::path root;
    LocalMicros now = 0;
};

TEST_F(SessionLoggerTest, WorkedExampleIsWrittenByteForByte) {
    fs::path dir = root / "session_logs";
    SessionLogger log = make(dir);

    now = at(2025, 3, 14, 9, 30, 5);
    log.start("ko");
    int total = 0;
    for (int i = 0; i < 120; ++i) {
        if (i % 15 == 3 || i % 15 == 11) {
            log.increment("wrong_actions");
        } else {
            log.increment("correct_actions");
            ++total;
        }
        log.set_metric("score", total);
    }
    now = at(2025, 3, 14, 9, 41, 47);
    log.finish("completed");

    now = at(2025, 3, 14, 10, 2, 11);
    log.start();
    for (int i = 0; i < 5; ++i) log.increment("correct_actions");
    log.increment("wrong_actions", 2);
    log.set_metric("score", 5);
    now = at(2025, 3, 14, 10, 3, 40);
    log.finish("stopped");

    EXPECT_EQ(read_file(dir / kFile),
              kHeader +
                  "mirdal_59_antonym,completed,2025-03-14T09:30:05,2025-03-14T09:41:47,702,ko,0,104,16,0,0,104\r\n"
                  "mirdal_59_antonym,stopped,2025-03-14T10:02:11,2025-03-14T10:03:40,89,ko,0,5,2,0,0,5\r\n");
    EXPECT_EQ(log.last_written_path(), (dir / kFile).string());
    EXPECT_EQ(log.log_path(), (dir / kFile).string());
}

TEST_F(SessionLoggerTest, TimesCutToSecondsAndDurationTruncatesTowardZero) {
    struct Case {
        LocalMicros start, end;
        const char* row_tail;  // started_at,ended_at,duration_seconds
    };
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
        fs::path dir = root / std::to_string(&c - cases);
        SessionLogger log = make(dir);
        now = c.start;
        log.start();
        now = c.end;
        log.finish("stopped");
        EXPECT_EQ(read_file(dir / kFile),
                  kHeader + "mirdal_59_antonym,stopped," + c.row_tail + ",ko,0,0,0,0,0,0\r\n");
    }
}

TEST_F(SessionLoggerTest, FormatCutsTheFractionEvenBefore1970) {
    EXPECT_EQ(format_local_seconds(0), "1970-01-01T00:00:00");
    EXPECT_EQ(format_local_seconds(999999), "1970-01-01T00:00:00");
    EXPECT_EQ(format_local_seconds(-1), "1969-12-31T23:59:59");
    EXPECT_EQ(format_local_seconds(at(2025, 12, 31, 23, 59, 59, 999999)), "2025-12-31T23:59:59");
}

TEST_F(SessionLoggerTest, FormatIsTheSameCalendarEverywhere) {
    // Far from 1970 both ways, across the Gregorian century rules.
    EXPECT_EQ(format_local_seconds(at(1900, 3, 1, 0, 0, 0)), "1900-03-01T00:00:00");
    EXPECT_EQ(format_local_seconds(at(1899, 12, 31, 23, 59, 59)), "1899-12-31T23:59:59");
    EXPECT_EQ(format_local_seconds(at(2000, 2, 29, 12, 0, 0)), "2000-02-29T12:00:00");
    EXPECT_EQ(format_local_seconds(at(2100, 3, 1, 6, 7, 8)), "2100-03-01T06:07:08");
    EXPECT_EQ(format_local_seconds(at(1969, 12, 31, 0, 0, 0, 1)), "1969-12-31T00:00:00");
}

TEST_F(SessionLoggerTest, LocalClockIsLocalTimeWithoutZone) {
    // Nine hours east of UTC, given in POSIX form so no zone database is
    // needed (the C runtime on Windows reads the same form).
    LocalMicros local = 0;
    std::time_t utc = 0;
    {
        testing_support::ScopedEnv tz("TZ", std::string("XST-9"));
        tzset();
        local = local_now();
        utc = std::time(nullptr);
    }
    tzset();
    EXPECT_NEAR(static_cast<double>(local) / 1e6 - static_cast<double>(utc), 9 * 3600.0, 2.0);
}

TEST_F(SessionLoggerTest, HeaderOnlyWhenTheFileIsNew) {
    const std::string row = "mirdal_59_antonym,stopped,2025-03-14T10:00:00,2025-03-14T10:00:01,1,ko,0,0,0,0,0,0\r\n";
    struct Case {
        const char* name;
        bool exists;
        std::string before;
        std::string expected;
    };
    const std::string other = "a;b\nkept \"as\" is,\xEC\x95\x88\r\nno newline at end";
    const Case cases[] = {
        {"new", false, "", kHeader + row},
        {"empty", true, "", row},
        {"other", true, other, other + row},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = root / c.name;
        fs::create_directories(dir);
        if (c.exists) write_file(dir / kFile, c.before);
        SessionLogger log = make(dir);
        now = at(2025, 3, 14, 10, 0, 0);
        log.start();
        now += 1000000;
        log.finish("stopped");
        EXPECT_EQ(read_file(dir / kFile), c.expected);
    }
}

TEST_F(SessionLoggerTest, CallsOutOfOrderAreIgnored) {
    fs::path dir = root / "logs";
    SessionLogger log = make(dir);
    now = at(2025, 3, 14, 10, 0, 0);

    log.finish("stopped");  // never started
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(log.last_written_path(), "");

    log.increment("correct_actions", 7);
    log.set_metric("score", 7);
    log.set_metadata("language", "en");
    log.start();
    EXPECT_TRUE(log.active());
    log.finish("stopped");  // no answers: every counter 0
    EXPECT_FALSE(log.active());
    const std::string expected =
        kHeader + "mirdal_59_antonym,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n";
    EXPECT_EQ(read_file(dir / kFile), expected);

    log.finish("completed");  // second finish
    log.increment("correct_actions");
    EXPECT_EQ(read_file(dir / kFile), expected);
}

TEST_F(SessionLoggerTest, SecondStartDiscardsTheRunningSession) {
    fs::path dir = root / "logs";
    SessionLogger log = make(dir);
    now = at(2025, 3, 14, 10, 0, 0);
    log.start();
    log.increment("correct_actions", 3);
    log.set_metric("score", 3);
    now = at(2025, 3, 14, 10, 5, 0);
    log.start();
    log.increment("wrong_actions");
    now = at(2025, 3, 14, 10, 5, 30);
    log.finish("stopped");
    EXPECT_EQ(read_file(dir / kFile),
              kHeader + "mirdal_59_antonym,stopped,2025-03-14T10:05:00,2025-03-14T10:05:30,30,ko,0,0,1,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, OnlyTheSixCountersAndTheLanguageAreWritten) {
    fs::path dir = root / "logs";
    SessionLogger log = make(dir);
    now = at(2025, 3, 14, 10, 0, 0);
    log.start("en");
    log.increment("bonus", 9);
    log.set_metric("levels_cleared", -2);
    log.increment("hints_used", 4);
    log.increment("restarts");
    log.set_metadata("player", "kim");
    log.finish("paused, by \"user\"");
    EXPECT_EQ(read_file(dir / kFile),
              kHeader + "mirdal_59_antonym,\"paused, by \"\"user\"\"\",2025-03-14T10:00:00,"
                        "2025-03-14T10:00:00,0,en,-2,0,0,4,1,0\r\n");
}

TEST_F(SessionLoggerTest, CsvFieldQuotesOnlyWhenNeeded) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"\xEC\x95\x88\xEB\x85\x95 ko", "\xEC\x95\x88\xEB\x85\x95 ko"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"lf\nhere", "\"lf\nhere\""},
        {"crlf\r\n", "\"crlf\r\n\""},
    };
    for (const auto& c : cases) EXPECT_EQ(csv_field(c.first), c.second) << c.first;
    EXPECT_EQ(csv_record({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST_F(SessionLoggerTest, LogDirectoryIsCreatedWithParentsOnEveryStart) {
    fs::path dir = root / "a" / "b" / "c" / "session_logs";
    SessionLogger log = make(dir);
    log.start();
    EXPECT_TRUE(fs::is_directory(dir));
    log.finish("stopped");

    fs::remove_all(root / "a");
    log.start();
    EXPECT_TRUE(fs::is_directory(dir));
    log.finish("completed");
    std::string content = read_file(dir / kFile);
    EXPECT_EQ(content.rfind(kHeader, 0), 0u);
    EXPECT_EQ(count_lines(content), 2u);
    EXPECT_NE(content.find(",completed,"), std::string::npos);
}

TEST_F(SessionLoggerTest, DirectoryRemovedDuringASessionIsCreatedAgain) {
    fs::path dir = root / "logs";
    SessionLogger log = make(dir);
    log.start();
    fs::remove_all(dir);
    log.finish("stopped");
    EXPECT_EQ(count_lines(read_file(dir / kFile)), 2u);
    EXPECT_FALSE(fs::exists(root / "fallback"));
}

TEST_F(SessionLoggerTest, DefaultLogDirIsBesideTheProgramAndAbsolute) {
    SessionLogger log(kKey);
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    fs::path expected = (fs::path(base) / "session_logs").lexically_normal();
    SDL_free(base);
    EXPECT_TRUE(fs::path(log.log_dir()).is_absolute());
    EXPECT_EQ(fs::path(log.log_dir()), expected);
    EXPECT_EQ(fs::path(log.log_path()), expected / kFile);
    EXPECT_FALSE(log.active());
}

// ---- when the log directory or file cannot take the row --------------------

struct SessionLoggerFallbackTest : SessionLoggerTest {
    // The stopped game of the worked example (10:02:11 to 10:03:40, 5 right,
    // 2 wrong); gives what finishing it printed on standard error.
    std::string finish_stopped_game(SessionLogger& log) {
        now = at(2025, 3, 14, 10, 2, 11);
        log.start();
        log.increment("correct_actions", 5);
        log.increment("wrong_actions", 2);
        log.set_metric("score", 5);
        now = at(2025, 3, 14, 10, 3, 40);
        testing::internal::CaptureStderr();
        log.finish("stopped");
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(SessionLoggerFallbackTest, RowGoesToTheFallbackWithOneLineOnStderr) {
    // Each case yields the log directory to use and the path that must stay as it was.
    struct Case {
        const char* name;
        std::function<std::pair<fs::path, fs::path>()> prepare;
        const char* reason;
    };
    const Case cases[] = {
        {"directory cannot be created",
         [this] {
             fs::path dir = uncreatable_dir("mkdir");
             return std::make_pair(dir, dir.parent_path());
         },
         "cannot create directory"},
        {"file cannot be opened",
         [this] {
             fs::path dir = root / "open";
             fs::create_directories(dir / kFile);  // the CSV path is a directory
             return std::make_pair(dir, dir / kFile);
         },
         "cannot open"},
        {"disk full",
         [this] {
             fs::path dir = root / "full";
             fs::create_directories(dir);
             if (!testing_support::try_create_symlink("/dev/full", dir / kFile)) return std::make_pair(dir, fs::path());
             return std::make_pair(dir, dir);
         },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A full device to link to exists on Linux only; the write seam
        // below fills the disk on every platform.
        if (std::string(c.name) == "disk full" && !fs::exists("/dev/full")) continue;
        auto [dir, untouched] = c.prepare();
        if (untouched.empty()) continue;
        auto snapshot = [](const fs::path& p) {
            std::string s;
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return read_file(p);
            for (auto& e : fs::recursive_directory_iterator(p, ec)) s += e.path().string() + "\n";
            return s;
        };
        const std::string before = snapshot(untouched);
        fs::path fallback = root / (std::string("fallback-") + c.name);

        SessionLogger log = make(dir, fallback / "nested");
        const std::string err = finish_stopped_game(log);

        const fs::path landed = fallback / "nested" / kFile;
        EXPECT_EQ(read_file(landed),
                  kHeader + "mirdal_59_antonym,stopped,2025-03-14T10:02:11,2025-03-14T10:03:40,89,ko,0,5,2,0,0,5\r\n");
        EXPECT_EQ(log.last_written_path(), landed.string());
        EXPECT_EQ(count_lines(err), 1u) << err;
        EXPECT_EQ(err.back(), '\n');
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find(dir.string()), std::string::npos) << err;
        EXPECT_NE(err.find(landed.string()), std::string::npos) << err;
        EXPECT_EQ(snapshot(untouched), before);
        EXPECT_FALSE(log.active());

        // The next row joins the same fallback file, without a second header.
        log.start();
        testing::internal::CaptureStderr();
        log.finish("completed");
        EXPECT_EQ(count_lines(testing::internal::GetCapturedStderr()), 1u);
        EXPECT_EQ(count_lines(read_file(landed)), 3u);
    }
}

TEST_F(SessionLoggerFallbackTest, BothFailingPutsTheRowOnStderr) {
    fs::path dir = uncreatable_dir("primary");
    fs::path fallback = root / "fallback-file";
    write_file(fallback, "x");
    SessionLogger log = make(dir, fallback / "deeper");
    const std::string err = finish_stopped_game(log);

    EXPECT_EQ(count_lines(err), 1u) << err;
    EXPECT_NE(err.find("mirdal_59_antonym,stopped,2025-03-14T10:02:11,2025-03-14T10:03:40,89,ko,0,5,2,0,0,5"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("not saved"), std::string::npos) << err;
    EXPECT_EQ(log.last_written_path(), "");
    EXPECT_EQ(read_file(fallback), "x");
    EXPECT_FALSE(log.active());

    // A row with a quoted line break still yields one line on stderr.
    log.start();
    testing::internal::CaptureStderr();
    log.finish("two\nlines");
    EXPECT_EQ(count_lines(testing::internal::GetCapturedStderr()), 1u);
}

TEST_F(SessionLoggerFallbackTest, DefaultFallbackIsThePerUserDataDirectory) {
    // The per-user folder can be moved for a test only where SDL reads it
    // from the environment; on Windows it is the account's AppData folder,
    // which a test must not write into (tests/windows/run checks it there,
    // in Wine's own prefix).
    if (!is_linux()) GTEST_SKIP() << "the per-user folder comes from the environment only on Linux";
    fs::path data_home = root / "xdg";
    fs::path dir = uncreatable_dir("primary");
    SessionLogger log(kKey, dir.string(), "", [this] { return now; });
    std::string err;
    {
        testing_support::ScopedEnv xdg("XDG_DATA_HOME", data_home.string());
        log.start();
        testing::internal::CaptureStderr();
        log.finish("stopped");
        err = testing::internal::GetCapturedStderr();
    }

    const fs::path landed = data_home / "Larnivo" / kKey / kFile;
    EXPECT_EQ(log.last_written_path(), landed.string());
    EXPECT_EQ(count_lines(read_file(landed)), 2u);
    EXPECT_EQ(count_lines(err), 1u) << err;
}

// A write that stops part-way (a disk that fills up during the write) must
// not leave half a record behind.
TEST_F(SessionLoggerFallbackTest, PartialWriteIsCutBackAndTheRowGoesToTheFallback) {
    fs::path dir = root / "logs";
    fs::create_directories(dir);
    const std::string earlier = kHeader + std::string(1000, 'x') + "\r\n";
    write_file(dir / kFile, earlier);

    SessionLogger log = make(dir);
    now = at(2025, 3, 14, 10, 0, 0);
    log.start();

    fail_session_writes_after(10);  // room for 10 bytes of the row only
    testing::internal::CaptureStderr();
    log.finish("stopped");
    const std::string err = testing::internal::GetCapturedStderr();
    fail_session_writes_after(-1);

    EXPECT_EQ(read_file(dir / kFile), earlier);
    const fs::path landed = root / "fallback" / kFile;
    EXPECT_EQ(read_file(landed),
              kHeader + "mirdal_59_antonym,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n");
    EXPECT_EQ(log.last_written_path(), landed.string());
    EXPECT_EQ(count_lines(err), 1u) << err;
    EXPECT_NE(err.find((dir / kFile).string()), std::string::npos) << err;
    EXPECT_NE(err.find(std::strerror(ENOSPC)), std::string::npos) << err;
}

// A new file whose first write fails is removed, so the next row that
// creates it still starts with the header.
TEST_F(SessionLoggerFallbackTest, NewFileThatCouldNotBeWrittenIsRemoved) {
    fs::path dir = root / "logs";
    fs::path fallback = root / "fallback";
    fs::create_directories(fallback);
    write_file(fallback / kFile, "");  // exists: takes the row without a header
    SessionLogger log = make(dir, fallback);
    now = at(2025, 3, 14, 10, 0, 0);
    log.start();

    fail_session_writes_after(static_cast<long long>(kHeader.size()) + 10);  // the header fits, the row does not
    testing::internal::CaptureStderr();
    log.finish("stopped");
    const std::string err = testing::internal::GetCapturedStderr();
    fail_session_writes_after(-1);

    EXPECT_FALSE(fs::exists(dir / kFile));
    EXPECT_EQ(read_file(fallback / kFile),
              "mirdal_59_antonym,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n");
    EXPECT_EQ(log.last_written_path(), (fallback / kFile).string());
    EXPECT_EQ(count_lines(err), 1u) << err;

    log.start();
    log.finish("stopped");
    EXPECT_EQ(read_file(dir / kFile).rfind(kHeader, 0), 0u);
    EXPECT_EQ(count_lines(read_file(dir / kFile)), 2u);
}

}  // namespace
