// The local clock: integer calendar arithmetic, the one text form of a time
// and whole seconds between two times.
#include "shared/local_clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "support/portable.h"

using namespace larnivo;

namespace {

// The C library's UTC calendar; false where it refuses the time (Windows'
// gmtime_s refuses times before 1970), and the comparison then skips it.
bool c_library_utc(std::time_t secs, std::tm& tm) {
#ifdef _WIN32
    return gmtime_s(&tm, &secs) == 0;
#else
    return gmtime_r(&secs, &tm) != nullptr;
#endif
}

TEST(LocalClock, FormatCutsTheFractionEvenBefore1970) {
    struct Case {
        LocalMicros t;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00"},
        {999999, "1970-01-01T00:00:00"},
        {-1, "1969-12-31T23:59:59"},
        {-1000000, "1969-12-31T23:59:59"},
        {-1000001, "1969-12-31T23:59:58"},
        {local_micros(2025, 12, 31, 23, 59, 59, 999999), "2025-12-31T23:59:59"},
        {local_micros(2025, 3, 14, 9, 30, 5, 900000), "2025-03-14T09:30:05"},
        // Leap days of the Gregorian rule: every fourth year, not 1900, yes 2000 and 1600.
        {local_micros(2024, 2, 29, 12), "2024-02-29T12:00:00"},
        {local_micros(1900, 2, 28) + 86400LL * 1000000, "1900-03-01T00:00:00"},
        {local_micros(2000, 2, 28) + 86400LL * 1000000, "2000-02-29T00:00:00"},
        {local_micros(1600, 2, 29, 1, 2, 3), "1600-02-29T01:02:03"},
        {local_micros(1, 1, 1), "0001-01-01T00:00:00"},
        {local_micros(0, 12, 31, 23, 59, 59), "0000-12-31T23:59:59"},
        {local_micros(-1, 1, 1), "-0001-01-01T00:00:00"},
        {local_micros(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
        {local_micros(10000, 1, 1), "10000-01-01T00:00:00"},
        // The ends of the range: about 292,000 years either way.
        {LLONG_MAX, "294247-01-10T04:00:54"},
        {LLONG_MIN, "-290308-12-21T19:59:05"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_local_seconds(c.t), c.text) << c.t;
}

// The arithmetic of days against the C library's, one day at a time over
// 1800 to 2200 and in steps of a prime number of seconds over 1700 to 2300.
TEST(LocalClock, DaysFromCivilAgreesWithTheCLibrary) {
    for (std::int64_t days = days_from_civil(1800, 1, 1); days < days_from_civil(2200, 1, 1); ++days) {
        std::int64_t y = 0;
        unsigned m = 0, d = 0;
        civil_from_days(days, y, m, d);
        ASSERT_EQ(days_from_civil(y, m, d), days);
        const std::time_t secs = static_cast<std::time_t>(days * 86400);
        std::tm tm{};
        if (!c_library_utc(secs, tm)) continue;
        ASSERT_EQ(y, tm.tm_year + 1900);
        ASSERT_EQ(m, static_cast<unsigned>(tm.tm_mon + 1));
        ASSERT_EQ(d, static_cast<unsigned>(tm.tm_mday));
    }
    for (std::int64_t s = -8520336000LL; s < 10413792000LL; s += 7919 * 1009) {
        const std::time_t secs = static_cast<std::time_t>(s);
        std::tm tm{};
        if (!c_library_utc(secs, tm)) continue;
        char expected[64];
        std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%S", &tm);
        ASSERT_EQ(format_local_seconds(s * 1000000 + 123456), expected) << s;
        ASSERT_EQ(local_micros(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec),
                  s * 1000000);
    }
}

TEST(LocalClock, MonthsOutOfRangeCarryIntoTheYear) {
    EXPECT_EQ(local_micros(2024, 13, 1), local_micros(2025, 1, 1));
    EXPECT_EQ(local_micros(2024, 0, 1), local_micros(2023, 12, 1));
    EXPECT_EQ(local_micros(2024, -11, 1), local_micros(2023, 1, 1));
    EXPECT_EQ(local_micros(2024, 3, 0), local_micros(2024, 2, 29));
}

TEST(LocalClock, WeeksStartOnMondayAtMidnight) {
    struct Case {
        LocalMicros t;
        LocalMicros monday;
    };
    const Case cases[] = {
        // 1970-01-01 was a Thursday.
        {0, local_micros(1969, 12, 29)},
        {-1, local_micros(1969, 12, 29)},
        {local_micros(1969, 12, 28, 23, 59, 59, 999999), local_micros(1969, 12, 22)},
        {local_micros(2026, 12, 14), local_micros(2026, 12, 14)},                  // a Monday, at 00:00
        {local_micros(2026, 12, 13, 23, 59, 59, 999999), local_micros(2026, 12, 7)},  // the Sunday before
        {local_micros(2026, 12, 20, 12), local_micros(2026, 12, 14)},
        {local_micros(2025, 1, 1, 8), local_micros(2024, 12, 30)},                 // across the new year
        {local_micros(2024, 3, 3, 8), local_micros(2024, 2, 26)},                  // across a leap day
        {local_micros(1900, 3, 1), local_micros(1900, 2, 26)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(week_start(c.t), c.monday) << format_local_seconds(c.t);
        EXPECT_EQ(local_day(week_start(c.t)) * kMicrosPerDay, week_start(c.t));
    }
    EXPECT_EQ(local_day(-1), -1);
    EXPECT_EQ(local_day(kMicrosPerDay - 1), 0);
}

TEST(LocalClock, DaysInMonthFollowTheGregorianLeapRule) {
    struct Case {
        std::int64_t year;
        unsigned month;
        int days;
    };
    const Case cases[] = {
        {2025, 1, 31}, {2025, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {1600, 2, 29},
        {2100, 2, 28}, {2025, 4, 30}, {2025, 12, 31}, {2025, 0, 0},  {2025, 13, 0}, {-4, 2, 29},
    };
    for (const Case& c : cases) EXPECT_EQ(days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_TRUE(is_leap_year(0));
    EXPECT_FALSE(is_leap_year(-1));
}

TEST(LocalClock, WholeSecondsBetweenCutTowardZero) {
    struct Case {
        LocalMicros start, end;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 999999, 0},
        {0, 1000000, 1},
        {999999, 0, 0},
        {1500000, 0, -1},
        {-1, 1000000, 1},
        {-500000, 500000, 1},
        {500000, -500000, -1},
        {local_micros(2025, 3, 14, 9, 30, 5, 900000), local_micros(2025, 3, 14, 9, 41, 47, 100000), 701},
        {local_micros(2025, 3, 14, 10, 0, 0, 500000), local_micros(2025, 3, 14, 9, 59, 57), -3},
        // Differences beyond the 64-bit range of microseconds.
        {LLONG_MIN, LLONG_MAX, 18446744073709LL},
        {LLONG_MAX, LLONG_MIN, -18446744073709LL},
        {LLONG_MIN, LLONG_MIN, 0},
        {-1, LLONG_MAX, 9223372036854LL},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_seconds_between(c.start, c.end), c.seconds) << c.start << " " << c.end;
}

TEST(LocalClock, LocalClockIsLocalTimeWithoutZone) {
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

}  // namespace
