// The records view's figures: the last sessions and the two week summaries.
#include "records_model.h"

#include <algorithm>

namespace {

constexpr LocalMicros kMicrosPerDay = 86400LL * 1000000LL;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The start (00:00) of the Monday of the week that holds `t`.
LocalMicros week_start(LocalMicros t) {
    const std::int64_t days = floor_div(t, kMicrosPerDay);
    // 1970-01-01 was a Thursday: three days after a Monday.
    const std::int64_t since_monday = ((days + 3) % 7 + 7) % 7;
    return (days - since_monday) * kMicrosPerDay;
}

void add_to(WeekSummary& week, const SessionRecord& row) {
    ++week.games;
    week.seconds += std::max<std::int64_t>(0, row.duration_seconds);
    week.right += row.correct;
    week.given += row.correct + row.wrong;
}

}  // namespace

LocalDate local_date_of(LocalMicros t) {
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    std::int64_t z = floor_div(t, kMicrosPerDay) + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalDate date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

int WeekSummary::percent_right() const {
    if (given <= 0) return -1;
    return static_cast<int>((right * 200 + given) / (given * 2));
}

RecordsModel build_records_model(const SessionFileContents& contents, LocalMicros now) {
    RecordsModel model;
    model.sessions = static_cast<int>(contents.rows.size());
    model.damaged_rows = contents.skipped - contents.other_games;
    model.unreadable = contents.status == SessionFileStatus::Unreadable;

    // Rows are appended as sessions end, so the file is in order of their
    // ends already; rows joined from two files are put in that order too.
    std::vector<const SessionRecord*> order;
    order.reserve(contents.rows.size());
    for (const SessionRecord& row : contents.rows) order.push_back(&row);
    std::stable_sort(order.begin(), order.end(),
                     [](const SessionRecord* a, const SessionRecord* b) { return a->ended_at < b->ended_at; });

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
        if (row.started_at >= this_monday && row.started_at < next_monday) add_to(model.this_week, row);
        else if (row.started_at >= last_monday && row.started_at < this_monday) add_to(model.last_week, row);
    }
    return model;
}
