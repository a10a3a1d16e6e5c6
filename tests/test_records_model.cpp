// The records view's figures: which sessions become bars, and which fall into
// this week and the week before (weeks from Monday 00:00, local time).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shared/records_model.h"

namespace {

// EXPECT_TRUE does not stop the test: text that fails to parse is reported together with the text
// itself, and the helper still returns whatever t holds, which starts at 0.
LocalMicros at(const std::string& text) {
    LocalMicros t = 0;
    EXPECT_TRUE(parse_local_time(text, t)) << text;
    return t;
}

SessionRecord session(const std::string& start, int seconds, int right, int wrong, const std::string& status) {
    SessionRecord r;
    r.game = "mirdal_59_antonym";
    r.status = status;
    r.started_at = at(start);
    // A negative duration leaves the end equal to the start, while duration_seconds below keeps
    // the negative number, so session(..., -40, ...) stands for a clock set back. The cast comes
    // before the multiplication so the product is formed in LocalMicros; as an int it would
    // overflow from 2148 seconds on.
    r.ended_at = r.started_at + static_cast<LocalMicros>(seconds < 0 ? 0 : seconds) * 1000000;
    r.duration_seconds = seconds;
    r.language = "ko";
    r.correct = right;
    r.wrong = wrong;
    r.score = right;
    return r;
}

SessionFileContents rows_of(std::vector<SessionRecord> rows) {
    SessionFileContents c;
    c.rows = std::move(rows);
    return c;
}

}  // namespace

TEST(RecordsModel, WeeksRunFromMondayToMonday) {
    // 2025-03-17 is a Monday; "now" is the Wednesday after it.
    const LocalMicros now = at("2025-03-19T15:00:00");
    struct Case {
        const char* start;
        const char* week;  // "this", "last" or "none"
    };
    // The times sit one second to either side of each Monday midnight. Sunday 23 March lies after
    // "now" and still counts, so the week runs to its end and not just to the present. 18 March
    // 2024 is the Monday of the same numbered week a year earlier, which a comparison of week
    // numbers without the year would let in.
    const Case cases[] = {
        {"2025-03-17T00:00:00", "this"}, {"2025-03-19T14:59:59", "this"}, {"2025-03-23T23:59:59", "this"},
        {"2025-03-16T23:59:59", "last"}, {"2025-03-10T00:00:00", "last"}, {"2025-03-09T23:59:59", "none"},
        {"2025-03-24T00:00:00", "none"}, {"2024-03-18T10:00:00", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const RecordsModel m = build_records_model(rows_of({session(c.start, 120, 4, 2, "completed")}), now);
        // Both weeks are checked for each case, so "none" demands a zero in both and no session
        // can be counted twice.
        EXPECT_EQ(m.this_week.games, std::string(c.week) == "this" ? 1 : 0);
        EXPECT_EQ(m.last_week.games, std::string(c.week) == "last" ? 1 : 0);
    }
}

TEST(RecordsModel, AWeekAddsGamesMinutesAndRightAnswers) {
    const LocalMicros now = at("2025-03-19T15:00:00");
    const RecordsModel m = build_records_model(
        rows_of({
            session("2025-03-11T09:00:00", 702, 104, 16, "completed"),
            session("2025-03-17T09:00:00", 89, 5, 2, "stopped"),
            session("2025-03-18T09:00:00", 600, 50, 10, "completed"),
            session("2025-03-19T09:00:00", -40, 1, 0, "stopped"),  // the clock was set back
        }),
        now);
    EXPECT_EQ(m.this_week.games, 3);
    // 89 + 600 seconds; the session of -40 counts as a game but adds no time. Taken as it stands
    // it would give 649.
    EXPECT_EQ(m.this_week.seconds, 689);
    EXPECT_EQ(m.this_week.minutes(), 11);  // 11 min 29 s
    EXPECT_EQ(m.this_week.right, 56);
    // Right and wrong together, from stopped sessions too: 7 + 60 + 1.
    EXPECT_EQ(m.this_week.given, 68);
    EXPECT_EQ(m.this_week.percent_right(), 82);  // 82.35
    EXPECT_EQ(m.last_week.games, 1);
    EXPECT_EQ(m.last_week.minutes(), 12);  // 11 min 42 s
    EXPECT_EQ(m.last_week.percent_right(), 87);  // 86.67
    // With nothing given there is no percentage, and -1 marks that apart from a true 0 percent.
    EXPECT_EQ(WeekSummary{}.percent_right(), -1);
    EXPECT_EQ((WeekSummary{1, 10, 1, 2}).percent_right(), 50);
    // Minutes round to the nearest, with the half going up: 29 seconds give 0 and 30 give 1.
    EXPECT_EQ((WeekSummary{1, 29, 0, 0}).minutes(), 0);
    EXPECT_EQ((WeekSummary{1, 30, 0, 0}).minutes(), 1);
}

TEST(RecordsModel, TheLastThirtySessionsOldestFirst) {
    std::vector<SessionRecord> rows;
    for (int i = 0; i < 35; ++i) {
        char start[32];
        // Days stay within 1 to 28, and i from 28 on starts again at 1 March. Adding 31 days then
        // carries those rows to 1 to 7 April, so the rows are built in order of time.
        std::snprintf(start, sizeof start, "2025-03-%02dT10:00:00", 1 + i % 28);
        rows.push_back(session(start, 60, i, 1, i % 4 == 0 ? "stopped" : "completed"));
        rows.back().started_at += static_cast<LocalMicros>(i / 28) * 31 * 86400 * 1000000LL;  // into April
        // The end has to move with the start, because bars are placed by their ends.
        rows.back().ended_at = rows.back().started_at + 60 * 1000000LL;
    }
    const RecordsModel m = build_records_model(rows_of(rows), at("2025-04-10T10:00:00"));
    ASSERT_EQ(m.bars.size(), 30u);
    // The count covers all 35 sessions although only 30 become bars. Rows 0 to 4 drop out, so the
    // first bar is row 5, with 5 right of 6 given.
    EXPECT_EQ(m.sessions, 35);
    EXPECT_EQ(m.bars.front().right, 5);
    EXPECT_EQ(m.bars.front().given, 6);
    EXPECT_EQ(m.bars.back().right, 34);
    EXPECT_EQ(m.bars.back().date, (LocalDate{2025, 4, 7}));
    EXPECT_EQ(m.bars[3].ended_early, true);  // session 8
    EXPECT_EQ(m.bars[4].ended_early, false);
}

TEST(RecordsModel, RowsOfTwoFilesGoInOrderOfTheirEnds) {
    const RecordsModel m = build_records_model(
        rows_of({
            session("2025-03-12T09:00:00", 60, 1, 0, "completed"),
            session("2025-03-14T09:00:00", 60, 3, 0, "completed"),
            session("2025-03-13T09:00:00", 60, 2, 0, "stopped"),
        }),
        at("2025-03-19T15:00:00"));
    // The right counts 1, 3, 2 act as tags for the rows as handed in. Reading 1, 2, 3 from the
    // bars shows that the 13th has moved ahead of the 14th.
    ASSERT_EQ(m.bars.size(), 3u);
    EXPECT_EQ(m.bars[0].right, 1);
    EXPECT_EQ(m.bars[1].right, 2);
    EXPECT_EQ(m.bars[2].right, 3);
}

TEST(RecordsModel, DatesAndCounts) {
    EXPECT_EQ(local_date_of(at("2024-02-29T23:59:59")), (LocalDate{2024, 2, 29}));
    EXPECT_EQ(local_date_of(at("2025-01-01T00:00:00")), (LocalDate{2025, 1, 1}));
    // If the count starts at 1970, this noon lies half a day below zero, and a division that
    // truncates toward zero would give 1 January 1970.
    EXPECT_EQ(local_date_of(at("1969-12-31T12:00:00")), (LocalDate{1969, 12, 31}));
    SessionFileContents c = rows_of({});
    // The rows of other games are among the skipped ones but are not damaged, so 5 - 2 leaves 3.
    // The model is still empty, since damaged rows make no bars.
    c.skipped = 5;
    c.other_games = 2;
    const RecordsModel m = build_records_model(c, at("2025-03-19T15:00:00"));
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.damaged_rows, 3);
    EXPECT_FALSE(m.unreadable);
}
