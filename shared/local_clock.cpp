// The local clock and its text form, in integer calendar arithmetic.
#include "local_clock.h"

#include <chrono>
#include <cstdio>

namespace larnivo {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds toward minus infinity, so times before 1970 cut their fraction off
// toward the earlier second and their seconds toward the earlier day.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The remainder that goes with floor_div, in [0, b) for b > 0. Taken from
// a % b, not from a - floor_div(a, b) * b, whose product can pass the
// 64-bit range (floor_div(INT64_MIN, 1000000) * 1000000 does).
std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

}  // namespace

// Howard Hinnant's algorithms: eras of 400 years (146097 days) starting on
// 1 March, so that the leap day is the last day of each era's year.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;                                  // [0, 399]
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;          // [0, 146096]
    return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t z, std::int64_t& year, unsigned& month, unsigned& day) {
    z += 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;                                   // [0, 146096]
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const std::int64_t mp = (5 * doy + 2) / 153;                                    // [0, 11]
    day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

std::int64_t local_day(LocalMicros t) { return floor_div(t, kMicrosPerDay); }

LocalMicros week_start(LocalMicros t) {
    const std::int64_t days = local_day(t);
    // 1970-01-01 was a Thursday: three days after a Monday.
    const std::int64_t since_monday = floor_mod(days + 3, 7);
    return (days - since_monday) * kMicrosPerDay;
}

bool is_leap_year(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(std::int64_t year, unsigned month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

LocalMicros local_micros(std::int64_t year, int month, int day, int hour, int minute, int second, int micros) {
    // Months out of 1-12 carry into the year, everything below into the days.
    const std::int64_t month0 = static_cast<std::int64_t>(month) - 1;
    year += floor_div(month0, 12);
    const unsigned m = static_cast<unsigned>(month0 - floor_div(month0, 12) * 12) + 1;
    const std::int64_t days = days_from_civil(year, m, 1) + (static_cast<std::int64_t>(day) - 1);
    const std::int64_t secs = days * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600 +
                              static_cast<std::int64_t>(minute) * 60 + second;
    return secs * kMicrosPerSecond + micros;
}

std::int64_t whole_seconds_between(LocalMicros start, LocalMicros end) {
    // end - start can exceed the 64-bit range; whole seconds and the
    // fractions apart cannot (each is at most about 9.3e12 seconds).
    const std::int64_t s0 = floor_div(start, kMicrosPerSecond);
    const std::int64_t s1 = floor_div(end, kMicrosPerSecond);
    const std::int64_t f0 = floor_mod(start, kMicrosPerSecond);  // [0, 1e6)
    const std::int64_t f1 = floor_mod(end, kMicrosPerSecond);
    std::int64_t secs = s1 - s0;
    const std::int64_t frac = f1 - f0;  // (-1e6, 1e6)
    // The true difference is secs + frac / 1e6; cut toward zero.
    if (secs > 0 && frac < 0) --secs;
    else if (secs < 0 && frac > 0) ++secs;
    return secs;
}

LocalMicros local_now() {
    using namespace std::chrono;
    const std::int64_t utc_us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t secs = floor_div(utc_us, kMicrosPerSecond);
    const std::int64_t frac = floor_mod(utc_us, kMicrosPerSecond);
    std::tm local{};
    if (!local_calendar_time(static_cast<std::time_t>(secs), local)) {
        return utc_us;  // no zone known: UTC is the best guess there is
    }
    return local_micros(static_cast<std::int64_t>(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(frac));
}

std::string format_local_seconds(LocalMicros t) {
    const std::int64_t secs = floor_div(t, kMicrosPerSecond);
    const std::int64_t days = floor_div(secs, kSecondsPerDay);
    const std::int64_t of_day = floor_mod(secs, kSecondsPerDay);
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civil_from_days(days, year, month, day);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%04lld-%02u-%02uT%02d:%02d:%02d", year < 0 ? "-" : "",
                  static_cast<long long>(year < 0 ? -year : year), month, day,
                  static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60),
                  static_cast<int>(of_day % 60));
    return buf;
}

}  // namespace larnivo
