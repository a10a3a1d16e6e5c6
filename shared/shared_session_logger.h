// SessionLogger: one CSV row per play session.
//
// A session is opened with start(), counted in memory, and appended as one
// row to "{game_key}_sessions.csv" when finish() closes it. A session never
// finished leaves no trace. Rows are only ever appended, each with a single
// write, and the header is written only when the file is new.
//
// When the log directory cannot be created or written (a read-only install,
// a full disk), the row goes to the fallback directory instead and one line
// on standard error says so; play is never interrupted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Local wall-clock time without a zone, as microseconds since 1970-01-01T00:00
// of the local calendar (the local broken-down time read as if it were UTC).
using LocalMicros = std::int64_t;
using LocalClock = std::function<LocalMicros()>;

LocalMicros local_now();                          // the real local clock
std::string format_local_seconds(LocalMicros t);  // YYYY-MM-DDTHH:MM:SS, fraction cut off

// For tests: the following writes of session files may put only `bytes`
// more bytes into files; the write after that fails as on a full disk, and
// writes go through normally again. A short or failed write can so be made
// on every platform. A negative count lifts the limit.
void fail_session_writes_after(long long bytes);

// RFC 4180: quoted only when it holds a comma, a quote, CR or LF.
std::string csv_field(const std::string& value);
// Fields joined by commas, ended by CR LF.
std::string csv_record(const std::vector<std::string>& fields);

class SessionLogger {
public:
    // log_dir empty: "session_logs" beside the program's own files.
    // fallback_dir empty: the per-user data directory that SDL provides.
    explicit SessionLogger(std::string game_key, std::string log_dir = "",
                           std::string fallback_dir = "", LocalClock clock = local_now);

    void start(const std::string& language = "ko");
    void increment(const std::string& key, int amount = 1);
    void set_metric(const std::string& key, int value);
    void set_metadata(const std::string& key, const std::string& value);
    void finish(const std::string& status);

    bool active() const { return active_; }
    const std::string& log_dir() const { return log_dir_; }
    std::string log_path() const;  // the file in log_dir
    // Where the last row actually went (log_path() or the fallback file).
    const std::string& last_written_path() const { return last_written_path_; }

    static const std::vector<std::string>& columns();

private:
    bool append_row(const std::string& dir, const std::string& row, std::string& error);

    std::string game_key_;
    std::string log_dir_;
    std::string fallback_dir_;
    LocalClock clock_;
    bool active_ = false;
    std::optional<LocalMicros> started_at_;
    std::map<std::string, std::int64_t> metrics_;
    std::map<std::string, std::string> metadata_;
    std::string last_written_path_;
};
