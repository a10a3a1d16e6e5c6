// The records view's figures: the last sessions and the two week summaries.
#include "records_model.h"

#include <algorithm>

#include "local_clock.h"

namespace larnivo {

namespace {

// The seconds are summed unrounded, so minutes() rounds once for the week rather than once per
// game.
void add_to(WeekSummary& week, const SessionRecord& row) {
    ++week.games;
    week.seconds += std::max<std::int64_t>(0, row.duration_seconds);
    week.right += row.correct;
    week.given += row.correct + row.wrong;
}

}  // namespace

LocalDate local_date_of(LocalMicros t) {
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civil_from_days(local_day(t), year, month, day);
    return LocalDate{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// Integer form of 100 * right / given + 1/2: 1 right of 8 is 12.5 %, and (200 + 8) / 16 gives 13.
// The early return also keeps the division from dividing by zero.
int WeekSummary::percent_right() const {
    if (given <= 0) return -1;
    return static_cast<int>((right * 200 + given) / (given * 2));
}

RecordsModel build_records_model(const SessionFileContents& contents, LocalMicros now) {
    RecordsModel model;
    model.sessions = static_cast<int>(contents.rows.size());
    // skipped also counts the rows of other games, so these are taken off to leave the damaged
    // ones.
    model.damaged_rows = contents.skipped - contents.other_games;
    model.unreadable = contents.status == SessionFileStatus::Unreadable;

    // Rows are appended as sessions end, so the file is in order of their
    // ends already; rows joined from two files are put in that order too.
    std::vector<const SessionRecord*> order;
    order.reserve(contents.rows.size());
    for (const SessionRecord& row : contents.rows) order.push_back(&row);
    // Sorts pointers into contents.rows, leaving the rows themselves in place; rows with equal
    // ends keep their file order.
    std::stable_sort(order.begin(), order.end(),
                     [](const SessionRecord* a, const SessionRecord* b) { return a->ended_at < b->ended_at; });

    // Compared before subtracting because the sizes are unsigned: 35 rows start at index 5, while
    // 12 - 30 would wrap to a huge index.
    const std::size_t first = order.size() > RecordsModel::kMaxBars ? order.size() - RecordsModel::kMaxBars : 0;
    for (std::size_t i = first; i < order.size(); ++i) {
        const SessionRecord& row = *order[i];
        SessionBar bar;
        bar.right = row.correct;
        bar.given = row.correct + row.wrong;
        bar.date = local_date_of(row.started_at);
        bar.ended_early = row.ended_early();
        model.bars.push_back(bar);
    }

    const LocalMicros this_monday = week_start(now);
    const LocalMicros last_monday = this_monday - 7 * kMicrosPerDay;
    const LocalMicros next_monday = this_monday + 7 * kMicrosPerDay;
    for (const SessionRecord& row : contents.rows) {
        // Both weeks are half-open, so a game started exactly on Monday 00:00 counts only in the
        // week it opens; one from next Monday on counts in neither.
        if (row.started_at >= this_monday && row.started_at < next_monday) add_to(model.this_week, row);
        else if (row.started_at >= last_monday && row.started_at < this_monday) add_to(model.last_week, row);
    }
    return model;
}

}  // namespace larnivo
