// The form of the session file: RFC 4180 fields and records, the file's
// name, its header and the row of one session. Every record ends with CR LF
// on every platform; the text is UTF-8 without a byte-order mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace larnivo {

// Quoted only when it holds a comma, a double quote, CR or LF; a double
// quote inside is doubled.
std::string csv_field(const std::string& value);
// Fields joined by commas, ended by CR LF.
std::string csv_record(const std::vector<std::string>& fields);

// The file that holds a game's sessions: "{game_key}_sessions.csv". The page
// of the browser build offers the same name for its download.
std::string session_file_name(const std::string& game_key);

// The twelve column names, in the order of the row.
const std::vector<std::string>& session_columns();
// The header record: the column names, CR LF.
std::string session_header();

// One finished session, as it is written.
struct SessionRow {
    std::string game;
    std::string status;
    std::string started_at;  // local time, YYYY-MM-DDTHH:MM:SS
    std::string ended_at;
    std::int64_t duration_seconds = 0;
    std::string language;
    std::int64_t levels_cleared = 0;
    std::int64_t correct_actions = 0;
    std::int64_t wrong_actions = 0;
    std::int64_t hints_used = 0;
    std::int64_t restarts = 0;
    std::int64_t score = 0;
};

// The row's record, its fields in the columns' order, ended by CR LF.
std::string session_record(const SessionRow& row);

}  // namespace larnivo
