// SessionLogger: one CSV row per play session, appended when the session ends.
#include "shared_session_logger.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "durable_append.h"
#include "install_location.h"
#include "session_row.h"

namespace larnivo {

namespace fs = std::filesystem;

namespace {

fs::path to_path(const std::string& utf8) { return fs::u8path(utf8); }
std::string from_path(const fs::path& p) { return p.u8string(); }

std::string default_log_dir() {
    fs::path base;
    if (char* p = SDL_GetBasePath()) {
        base = to_path(p);
        SDL_free(p);
    } else {
        std::error_code ec;
        base = fs::current_path(ec);
    }
    std::error_code ec;
    fs::path dir = fs::absolute(base / "session_logs", ec);
    if (ec) dir = base / "session_logs";
    return from_path(dir.lexically_normal());
}

// An installed program keeps its rows in the per-user data folder from the
// start (its own folder is the system's); any other in "session_logs"
// beside the program, with the per-user folder as fallback.
std::string first_log_dir(const std::string& game_key) {
    if (program_is_installed()) {
        std::string error;
        const std::string dir = per_user_data_dir("Larnivo", game_key, error);
        if (!dir.empty()) return dir;
    }
    return default_log_dir();
}

std::size_t slot(SessionCounter counter) { return static_cast<std::size_t>(counter); }

}  // namespace

SessionLogger::SessionLogger(std::string game_key, std::string log_dir, std::string fallback_dir, LocalClock clock)
    : game_key_(std::move(game_key)),
      log_dir_(log_dir.empty() ? first_log_dir(game_key_) : std::move(log_dir)),
      fallback_dir_(std::move(fallback_dir)),
      clock_(clock ? std::move(clock) : LocalClock(local_now)) {}

std::string SessionLogger::log_path() const {
    return from_path(to_path(log_dir_) / to_path(session_file_name(game_key_)));
}

std::string SessionLogger::fallback_path() const {
    std::string error;
    const std::string dir = fallback_dir_.empty() ? per_user_data_dir("Larnivo", game_key_, error) : fallback_dir_;
    if (dir.empty()) return {};
    return from_path(to_path(dir) / to_path(session_file_name(game_key_)));
}

void SessionLogger::start(const std::string& language) {
    // A failure here is not reported: finish() tries again and reports there,
    // where it also knows where the row went instead.
    std::error_code ec;
    fs::create_directories(to_path(log_dir_), ec);
    active_ = true;
    started_at_ = clock_();
    metrics_.fill(0);
    metadata_.clear();
    metadata_["language"] = language;
}

void SessionLogger::increment(SessionCounter counter, int amount) {
    if (!active_) return;
    metrics_[slot(counter)] += amount;  // 64 bits: 2^32 calls of INT_MAX before it could overflow
}

void SessionLogger::set_metric(SessionCounter counter, int value) {
    if (!active_) return;
    metrics_[slot(counter)] = value;
}

void SessionLogger::set_metadata(const std::string& key, const std::string& value) {
    if (!active_) return;
    metadata_[key] = value;
}

void SessionLogger::finish(const std::string& status) {
    if (!active_ || !started_at_) return;
    const LocalMicros started = *started_at_;
    const LocalMicros ended = clock_();

    SessionRow row;
    row.game = game_key_;
    row.status = status;
    row.started_at = format_local_seconds(started);
    row.ended_at = format_local_seconds(ended);
    // Not clamped: a clock set back during the session gives a negative
    // duration, which is what happened on that clock.
    row.duration_seconds = whole_seconds_between(started, ended);
    auto language = metadata_.find("language");
    row.language = language == metadata_.end() ? std::string("ko") : language->second;
    row.levels_cleared = metrics_[slot(SessionCounter::LevelsCleared)];
    row.correct_actions = metrics_[slot(SessionCounter::CorrectActions)];
    row.wrong_actions = metrics_[slot(SessionCounter::WrongActions)];
    row.hints_used = metrics_[slot(SessionCounter::HintsUsed)];
    row.restarts = metrics_[slot(SessionCounter::Restarts)];
    row.score = metrics_[slot(SessionCounter::Score)];

    active_ = false;
    started_at_.reset();
    metrics_.fill(0);
    metadata_.clear();

    AppendTarget target;
    target.dir = log_dir_;
    target.fallback_dir = fallback_dir_;
    target.file_name = session_file_name(game_key_);
    target.app_part = game_key_;
    last_written_path_ = append_record_with_fallback(target, session_header(), session_record(row));
}

}  // namespace larnivo
