// What the records view shows, worked out from the session rows: the last
// sessions as bars and a summary of this week and the week before. Pure
// arithmetic on the rows; "now" comes in from the caller, so the same rows
// and the same moment always give the same view.
#pragma once

#include <cstdint>
#include <vector>

#include "session_file_reader.h"

// A calendar date of the local clock.
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    bool operator==(const LocalDate& o) const { return year == o.year && month == o.month && day == o.day; }
};

LocalDate local_date_of(LocalMicros t);

// One session of the chart.
struct SessionBar {
    std::int64_t right = 0;  // right answers
    std::int64_t given = 0;  // answers given: right + wrong
    LocalDate date;          // the day it was played (its start)
    bool ended_early = false;
};

// Sessions that started within one week, Monday 00:00 to the next Monday.
struct WeekSummary {
    int games = 0;
    std::int64_t seconds = 0;  // time played; a negative duration counts as 0
    std::int64_t right = 0;
    std::int64_t given = 0;

    // Minutes, rounded to the nearest (30 seconds and more count as one).
    std::int64_t minutes() const { return (seconds + 30) / 60; }
    // Share of right answers in percent, rounded half up; -1 without answers.
    int percent_right() const;
};

struct RecordsModel {
    std::vector<SessionBar> bars;  // oldest first, at most kMaxBars
    WeekSummary this_week;
    WeekSummary last_week;
    int sessions = 0;              // rows read in all
    int damaged_rows = 0;          // rows skipped as damaged (other games not counted)
    bool unreadable = false;       // a session file exists but could not be read

    static constexpr std::size_t kMaxBars = 30;
    bool empty() const { return sessions == 0; }
};

// `now` is the local time the view is made at: it decides which week is
// "this week" (weeks start on Monday).
RecordsModel build_records_model(const SessionFileContents& contents, LocalMicros now);
