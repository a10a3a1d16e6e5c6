// SessionLogger: one CSV row per play session.
//
// A session is opened with start(), counted in memory, and appended as one
// row to session_file_name(game_key) when finish() closes it. A session
// never finished leaves no trace. The row's form is session_row.h's, the
// append (whole or absent, with its fallback directory) durable_append.h's,
// the times local_clock.h's.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "local_clock.h"

namespace larnivo {

// The counters of a session, in the order of their columns. Named, so that
// a misspelt counter does not compile.
enum class SessionCounter { LevelsCleared, CorrectActions, WrongActions, HintsUsed, Restarts, Score };
constexpr std::size_t kSessionCounterCount = 6;

class SessionLogger {
public:
    // log_dir empty: "session_logs" beside the program's own files, or for
    // an installed program (install_location.h) the per-user data directory.
    // fallback_dir empty: the per-user data directory that SDL provides.
    explicit SessionLogger(std::string game_key, std::string log_dir = "", std::string fallback_dir = "",
                           LocalClock clock = local_now);

    void start(const std::string& language = "ko");
    void increment(SessionCounter counter, int amount = 1);
    void set_metric(SessionCounter counter, int value);
    void set_metadata(const std::string& key, const std::string& value);
    void finish(const std::string& status);

    bool active() const { return active_; }
    const std::string& log_dir() const { return log_dir_; }
    std::string log_path() const;  // the file in log_dir
    // The file in the fallback directory (the per-user one when none was
    // given); empty when there is none.
    std::string fallback_path() const;
    // The logger's clock, read now.
    LocalMicros now() const { return clock_(); }
    // When the open session started; nothing while none is open.
    const std::optional<LocalMicros>& started_at() const { return started_at_; }
    // A counter of the open session; 0 while none is open.
    std::int64_t count(SessionCounter counter) const { return metrics_[static_cast<std::size_t>(counter)]; }
    // Where the last row actually went (log_path() or the fallback file).
    const std::string& last_written_path() const { return last_written_path_; }

private:
    std::string game_key_;
    std::string log_dir_;
    std::string fallback_dir_;
    LocalClock clock_;
    bool active_ = false;
    std::optional<LocalMicros> started_at_;
    std::array<std::int64_t, kSessionCounterCount> metrics_{};
    std::map<std::string, std::string> metadata_;
    std::string last_written_path_;
};

}  // namespace larnivo
