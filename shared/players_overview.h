// "모두의 기록": everyone's figures at a glance, for one title, from each
// player's session rows. Pure arithmetic on the rows; "now" comes in from
// the caller. The page works the same figures out in JavaScript
// (web/overview_figures.js) and the tests of both hold them to one fixture.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "players.h"
#include "records_model.h"
#include "session_file_reader.h"

namespace larnivo {

inline constexpr int OVERVIEW_RECENT_GAMES = 5;  // the share of right answers is over the last five games
inline constexpr int OVERVIEW_TREND_GAMES = 10;  // the trend shows the last ten games

struct OverviewRow {
    std::string id;    // the player's id; empty for the guest
    std::string name;  // the player's name, or the guest's word
    WeekSummary this_week;  // games started this week (Monday 00:00 on), their minutes
    WeekSummary last_week;  // the week before
    // Right answers among the answers given in the last OVERVIEW_RECENT_GAMES
    // games (by start time), in percent rounded half up; -1 without answers.
    int recent_percent = -1;
    std::optional<LocalDate> last_played;  // the day the latest game started
    // The last OVERVIEW_TREND_GAMES games, oldest first: their percent right
    // (rounded half up), -1 for a game without answers.
    std::vector<int> trend;
    int games = 0;  // rows in all
};

struct PlayerRows {
    std::string id;
    std::string name;
    std::vector<SessionRecord> rows;  // any order
};

// One row per player, in the order given (the caller lists players in
// dictionary order and the guest last).
std::vector<OverviewRow> build_overview(const std::vector<PlayerRows>& players, LocalMicros now);

// The merged file: a UTF-8 byte-order mark, the header `player` and the
// twelve session columns, then each player's rows (their name in the first
// column, the row's twelve fields as they are in the session file), CR LF.
struct MergedRow {
    std::string player;
    std::vector<std::string> fields;  // the twelve columns, as text
};
std::string format_merged_csv(const std::vector<MergedRow>& rows);
// Reads a merged file back (BOM or none, CR LF or LF, a quoted line break
// inside a field); a damaged line is skipped and counted.
struct ParsedMerged {
    std::vector<MergedRow> rows;
    int damaged_lines = 0;
};
ParsedMerged parse_merged_csv(std::string_view text);

// The rows of one title (its session key) for everyone on the device, from
// the session files in `folder` (the first title's folder): each player of
// the roster from their own file, in the roster's order, then the guest
// (id empty, named `guest_word`) from the device's own file when it holds
// rows of the title. A missing file is a player without games.
std::vector<PlayerRows> load_player_rows(const std::filesystem::path& folder, const PlayerRoster& roster,
                                         const std::string& session_key, const std::string& guest_word);

// "larnivo_all_records_YYYY-MM-DD.csv", the date being `now`'s.
std::string merged_file_name(LocalMicros now);
// Every row of every title (`session_keys`) of everyone, as the merged file:
// the players in the roster's order, then the guest when the device's own
// files hold rows; within one person the titles in the order given, each
// file's rows in their order, damaged lines left out. Written whole into
// `folder` under merged_file_name(now); gives the file's path (UTF-8), or
// nothing when it could not be written (`error`, when given, gets the
// errno-like cause; an older file of that name stays as it was).
std::optional<std::string> export_all_records(const std::filesystem::path& folder, const PlayerRoster& roster,
                                              const std::vector<std::string>& session_keys,
                                              const std::string& guest_word, LocalMicros now,
                                              int* error = nullptr);

}  // namespace larnivo
