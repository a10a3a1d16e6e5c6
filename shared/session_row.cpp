// RFC 4180 records and the session file's header and row.
#include "session_row.h"

namespace larnivo {

std::string csv_field(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string csv_record(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += csv_field(fields[i]);
    }
    out += "\r\n";
    return out;
}

std::string session_file_name(const std::string& game_key) { return game_key + "_sessions.csv"; }

const std::vector<std::string>& session_columns() {
    static const std::vector<std::string> cols = {
        "game",          "status",     "started_at", "ended_at", "duration_seconds", "language",
        "levels_cleared", "correct_actions", "wrong_actions", "hints_used", "restarts", "score"};
    return cols;
}

std::string session_header() { return csv_record(session_columns()); }

std::string session_record(const SessionRow& row) {
    return csv_record({
        row.game,
        row.status,
        row.started_at,
        row.ended_at,
        std::to_string(row.duration_seconds),
        row.language,
        std::to_string(row.levels_cleared),
        std::to_string(row.correct_actions),
        std::to_string(row.wrong_actions),
        std::to_string(row.hints_used),
        std::to_string(row.restarts),
        std::to_string(row.score),
    });
}

}  // namespace larnivo
