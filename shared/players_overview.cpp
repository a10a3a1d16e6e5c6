// Everyone's figures for one title, and the file of everyone's rows.
#include "players_overview.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "csv_lines.h"
#include "device_settings.h"
#include "session_row.h"

namespace larnivo {

namespace fs = std::filesystem;

namespace {

// Turns session rows into two products: weekly and recent figures per person for one title, and a
// single CSV holding the rows of all given titles. load_player_rows gathers the rows of the
// roster's players and the guest, in the shape build_overview takes; build_overview itself reads
// no files. export_all_records collects rows as text fields, and format_merged_csv writes them out
// with the person's name in front. parse_merged_csv reads that text back. Writer and parser share
// merged_header, so a change of columns reaches both.
constexpr const char* kPlayerColumn = "player";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
// Lines one row of the merged file may run over, its quoted line breaks
// included; more is taken for a stray quote.
constexpr std::size_t kMaxLinesInARow = 8;

// Integer rounding with halves going up: 1 right of 8 is 12.5 percent, and (200 + 8) / 16 gives
// 13. With no answers given there is no percentage, so -1 stands for "none" and stays distinct
// from a real 0.
int percent_half_up(std::int64_t right, std::int64_t given) {
    if (given <= 0) return -1;
    return static_cast<int>((right * 200 + given) / (given * 2));
}

void add_to(WeekSummary& week, const SessionRecord& row) {
    ++week.games;
    // A negative duration counts as zero, so one such row cannot eat into the week's total; its
    // game and answers still count.
    week.seconds += std::max<std::int64_t>(0, row.duration_seconds);
    week.right += row.correct;
    week.given += row.correct + row.wrong;
}

std::vector<std::string> merged_header() {
    std::vector<std::string> header{kPlayerColumn};
    for (const std::string& column : session_columns()) header.push_back(column);
    return header;
}

}  // namespace

// Gives one row per entry of `players`, in the same order, including people without games.
std::vector<OverviewRow> build_overview(const std::vector<PlayerRows>& players, LocalMicros now) {
    const LocalMicros this_monday = week_start(now);
    // The weeks are half-open: a game at exactly 00:00 on Monday belongs to the week that starts
    // then. A game dated next Monday or later falls in neither week but still counts in the total,
    // the recent figures and the trend.
    const LocalMicros last_monday = this_monday - 7 * kMicrosPerDay;
    const LocalMicros next_monday = this_monday + 7 * kMicrosPerDay;

    std::vector<OverviewRow> overview;
    overview.reserve(players.size());
    for (const PlayerRows& player : players) {
        OverviewRow row;
        row.id = player.id;
        row.name = player.name;
        row.games = static_cast<int>(player.rows.size());

        // By start time; games that started at the same moment keep the
        // order they were read in, then the one that ended later comes last.
        std::vector<const SessionRecord*> order;
        order.reserve(player.rows.size());
        for (const SessionRecord& game : player.rows) {
            // These pointers refer to the caller's rows, which spares copying each record for the
            // sort; they hold because player.rows does not change meanwhile.
            order.push_back(&game);
            if (game.started_at >= this_monday && game.started_at < next_monday) add_to(row.this_week, game);
            else if (game.started_at >= last_monday && game.started_at < this_monday) add_to(row.last_week, game);
        }
        std::stable_sort(order.begin(), order.end(), [](const SessionRecord* a, const SessionRecord* b) {
            if (a->started_at != b->started_at) return a->started_at < b->started_at;
            return a->ended_at < b->ended_at;
        });

        // Without games, last_played keeps its default value.
        if (!order.empty()) row.last_played = local_date_of(order.back()->started_at);

        // Answers are summed before dividing, so long games weigh more: 1 of 1 and 0 of 9 give 10
        // percent, not the 50 that averaging the two games would give.
        std::int64_t right = 0, given = 0;
        // The size is compared before subtracting because it is unsigned: with fewer games than
        // the window, the difference would wrap round to a huge index.
        const std::size_t recent_from =
            order.size() > static_cast<std::size_t>(OVERVIEW_RECENT_GAMES) ? order.size() - OVERVIEW_RECENT_GAMES : 0;
        for (std::size_t i = recent_from; i < order.size(); ++i) {
            right += order[i]->correct;
            given += order[i]->correct + order[i]->wrong;
        }
        row.recent_percent = percent_half_up(right, given);

        const std::size_t trend_from =
            order.size() > static_cast<std::size_t>(OVERVIEW_TREND_GAMES) ? order.size() - OVERVIEW_TREND_GAMES : 0;
        // Runs from oldest to newest. A game without answers keeps its place as -1, so the entries
        // still match the games one for one.
        for (std::size_t i = trend_from; i < order.size(); ++i)
            row.trend.push_back(percent_half_up(order[i]->correct, order[i]->correct + order[i]->wrong));

        overview.push_back(std::move(row));
    }
    return overview;
}

// Each row's fields must match session_columns() in number and order. The count is not checked
// here, and parse_merged_csv counts a row of another width as damaged.
std::string format_merged_csv(const std::vector<MergedRow>& rows) {
    std::string text = kByteOrderMark;
    text += csv_record(merged_header());
    std::vector<std::string> fields;
    for (const MergedRow& row : rows) {
        fields.clear();
        fields.push_back(row.player);
        fields.insert(fields.end(), row.fields.begin(), row.fields.end());
        text += csv_record(fields);
    }
    return text;
}

ParsedMerged parse_merged_csv(std::string_view text) {
    ParsedMerged parsed;
    const std::vector<std::string> header = merged_header();
    const std::vector<CsvLine> lines = csv_lines(text);
    bool seen_crlf = false;
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Remembers whether CR LF has been seen so far. In a text that uses plain LF throughout, a
        // last line without a line end is therefore kept.
        seen_crlf = seen_crlf || lines[i].crlf;
        if (lines[i].text.empty()) continue;
        std::size_t last = i;
        bool ok = split_csv_line(lines[i].text, fields);
        // A session file may hold a quoted line break (its reader keeps it),
        // and the row is copied as it stands: a quote left open at the end of
        // a line may close on one of the next few. If it does not, the quote
        // was a stray one, and only its own line is lost.
        for (std::size_t j = i + 1; !ok && j < lines.size() && j <= i + kMaxLinesInARow; ++j) {
            // The view runs from the start of line i to the end of line j, so the line breaks
            // between them stay in the quoted field. This needs both line texts to point into the
            // same buffer.
            const char* begin = lines[i].text.data();
            const char* end = lines[j].text.data() + lines[j].text.size();
            // The field count is checked too, since a stray quote can pair up with a quote on a
            // later line and still split without error.
            if (split_csv_line(std::string_view(begin, static_cast<std::size_t>(end - begin)), fields) &&
                fields.size() == header.size()) {
                ok = true;
                last = j;
            }
        }
        if (!ok || fields.size() != header.size() || fields[0].empty()) {
            ++parsed.damaged_lines;
            continue;
        }
        // Must come before i moves to `last`: the joined lines are skipped by the outer loop, so
        // their CR LF marks are picked up here for the check on the last line.
        for (std::size_t j = i + 1; j <= last; ++j) seen_crlf = seen_crlf || lines[j].crlf;
        i = last;
        // A header is skipped wherever it stands, so texts joined end to end do not yield a header
        // as a row.
        if (fields == header) continue;
        // The file is written whole with CR LF after every row: a last line
        // without it was cut short, and its last number may be cut too.
        if (!lines[last].terminated && seen_crlf) {
            ++parsed.damaged_lines;
            continue;
        }
        MergedRow row;
        row.player = std::move(fields[0]);
        row.fields.assign(std::make_move_iterator(fields.begin() + 1), std::make_move_iterator(fields.end()));
        parsed.rows.push_back(std::move(row));
    }
    return parsed;
}

// Players come in roster order, even those without rows. The guest comes last, with an empty id,
// and only when there are guest rows.
std::vector<PlayerRows> load_player_rows(const fs::path& folder, const PlayerRoster& roster,
                                         const std::string& session_key, const std::string& guest_word) {
    const std::string file_name = session_file_name(session_key);
    std::vector<PlayerRows> all;
    all.reserve(roster.players().size() + 1);
    for (const Player& player : roster.players()) {
        PlayerRows rows;
        rows.id = player.id;
        rows.name = player.name;
        rows.rows = read_session_file((roster.folder_of(player.id) / file_name).u8string(), session_key).rows;
        all.push_back(std::move(rows));
    }
    SessionFileContents guest = read_session_file((folder / file_name).u8string(), session_key);
    if (!guest.rows.empty()) all.push_back(PlayerRows{"", guest_word, std::move(guest.rows)});
    return all;
}

std::string merged_file_name(LocalMicros now) {
    const LocalDate day = local_date_of(now);
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
    // The name changes only with the day, so a second export on the same day replaces the first.
    return std::string("larnivo_all_records_") + date + ".csv";
}

// Returns the path of the written file, or nullopt on failure. `error` may be null; otherwise it
// receives 0 or the error code. With no rows at all, a file holding just the header is still
// written.
std::optional<std::string> export_all_records(const fs::path& folder, const PlayerRoster& roster,
                                              const std::vector<std::string>& session_keys,
                                              const std::string& guest_word, LocalMicros now, int* error) {
    std::vector<MergedRow> rows;
    const auto add_rows_of = [&](const fs::path& person_folder, const std::string& name) {
        for (const std::string& key : session_keys) {
            SessionFileFields fields = read_session_file_fields((person_folder / session_file_name(key)).u8string(), key);
            for (std::vector<std::string>& row : fields.rows) rows.push_back(MergedRow{name, std::move(row)});
        }
    };
    for (const Player& player : roster.players()) add_rows_of(roster.folder_of(player.id), player.name);
    add_rows_of(folder, guest_word);

    const fs::path file = folder / merged_file_name(now);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A failure whose code is 0 becomes EIO, because 0 means success in the lines below.
    int err = ec ? (ec.value() != 0 ? ec.value() : EIO) : 0;
    if (err == 0) err = replace_file_contents(file, format_merged_csv(rows));
    if (error) *error = err;
    if (err != 0) return std::nullopt;
    return file.u8string();
}

}  // namespace larnivo
