// The local wall clock, without a time zone, and the one text form the
// session file writes it in.
//
// A LocalMicros counts microseconds since 1970-01-01T00:00 of the local
// calendar: the local broken-down date and time read as if it were UTC. All
// calendar arithmetic here is done on the proleptic Gregorian calendar in
// integers (days from civil and back), so every time formats the same way on
// every platform, times before 1970 included, without the C library's
// gmtime, which differs between platforms and fails outside its range.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace larnivo {

using LocalMicros = std::int64_t;
using LocalClock = std::function<LocalMicros()>;

constexpr LocalMicros kMicrosPerSecond = 1000000;
constexpr LocalMicros kMicrosPerDay = 86400 * kMicrosPerSecond;

// The real local clock.
LocalMicros local_now();

// YYYY-MM-DDTHH:MM:SS, the fraction cut off toward the earlier second. Years
// before 1 are written as astronomical years with a minus sign (-0001 is the
// year before 0000), years after 9999 with as many digits as they need.
std::string format_local_seconds(LocalMicros t);

// The time of a local calendar date and time of day (month 1-12, day 1-31).
// Fields out of their range carry over (month 13 is January of the next
// year), as in the arithmetic of days.
LocalMicros local_micros(std::int64_t year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int micros = 0);

// Whole seconds from `start` to `end`, the fraction cut off toward zero.
// Exact for every pair of values, however far apart.
std::int64_t whole_seconds_between(LocalMicros start, LocalMicros end);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day);
void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day);

// The day of `t`: days since 1970-01-01, toward the earlier day.
std::int64_t local_day(LocalMicros t);

// 00:00 of the Monday of the week that holds `t` (weeks start on Monday).
LocalMicros week_start(LocalMicros t);

// Whether a year of the proleptic Gregorian calendar has a 29 February, and
// the number of days of a month (1-12) in it.
bool is_leap_year(std::int64_t year);
int days_in_month(std::int64_t year, unsigned month);

// The platform's local broken-down time of `t` (seconds since the epoch);
// false when the platform cannot tell. One file per platform.
bool local_calendar_time(std::time_t t, std::tm& out);

}  // namespace larnivo
