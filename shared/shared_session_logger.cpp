// SessionLogger: one CSV row per play session, appended when the session ends.
#include "shared_session_logger.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "session_file.h"

namespace fs = std::filesystem;

namespace {

constexpr LocalMicros kMicrosPerSecond = 1000000;

// Rounds toward minus infinity, so times before 1970 still cut their fraction
// off toward the earlier second.
LocalMicros floor_div(LocalMicros a, LocalMicros b) {
    LocalMicros q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Paths are kept as UTF-8 text; on Windows they must reach the C runtime as
// wide strings, which u8path takes care of.
fs::path to_path(const std::string& utf8) { return fs::u8path(utf8); }
std::string from_path(const fs::path& p) { return p.u8string(); }

// Keeps a message on one line even when the row holds a quoted CR or LF.
std::string one_line(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string errno_text(int err) { return std::strerror(err); }

// ---- writes, with a seam for tests ----------------------------------------

// Bytes the following writes may still put into files before one fails as
// on a full disk; negative: no limit (see fail_session_writes_after).
long long g_write_budget = -1;

long long file_write(int fd, const char* data, std::size_t n) {
    if (g_write_budget >= 0) {
        if (g_write_budget == 0) {
            g_write_budget = -1;  // one failure, then writes go through again
            errno = ENOSPC;
            return -1;
        }
        if (static_cast<long long>(n) > g_write_budget) n = static_cast<std::size_t>(g_write_budget);
        const long long written = session_file::write(fd, data, n);
        if (written > 0) g_write_budget -= written;
        return written;
    }
    return session_file::write(fd, data, n);
}

using FileOffset = long long;
int file_create_new(const fs::path& p) { return session_file::create_new(p); }
int file_open_existing(const fs::path& p) { return session_file::open_existing(p); }
bool file_size(int fd, FileOffset& size) { return session_file::size(fd, size); }
int file_sync(int fd) { return session_file::sync(fd); }
int file_truncate(int fd, FileOffset size) { return session_file::truncate(fd, size); }
int file_close(int fd) { return session_file::close(fd); }

// Appends header (only if this call creates the file) and row as one write.
// On failure nothing of this call stays behind when that can be helped: a
// file this call created is removed again, and a partly written record is
// cut back to the file's earlier size. `error` then says what went wrong.
bool append_to_file(const fs::path& path, const std::string& header, const std::string& row,
                    std::string& error) {
    int fd = -1;
    bool created = false;
    // Creating exclusively tells, without a race, whether the file is new.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = file_create_new(path);
        if (fd >= 0) {
            created = true;
            break;
        }
        if (errno != EEXIST) break;
        fd = file_open_existing(path);
        if (fd < 0 && errno != ENOENT) break;  // ENOENT: removed meanwhile, try again
    }
    if (fd < 0) {
        error = "cannot open " + from_path(path) + " (" + errno_text(errno) + ")";
        return false;
    }

    FileOffset original_size = 0;
    if (!created && !file_size(fd, original_size)) {
        error = "cannot read the size of " + from_path(path) + " (" + errno_text(errno) + ")";
        file_close(fd);
        return false;
    }

    const std::string text = created ? header + row : row;
    std::size_t written = 0;
    int write_errno = 0;
    while (written < text.size()) {
        long long n = file_write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            write_errno = errno;
            break;
        }
        if (n == 0) {  // no progress: treat as a full device rather than spin
            write_errno = ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (write_errno == 0 && file_sync(fd) != 0 && errno != EINVAL
#ifdef ENOTSUP
        && errno != ENOTSUP
#endif
    ) {
        write_errno = errno;  // the data may never reach the disk
    }
    if (write_errno == 0) {
        file_close(fd);
        return true;
    }

    error = "cannot write " + from_path(path) + " (" + errno_text(write_errno) + ")";
    if (created) {
        file_close(fd);
        std::error_code ec;
        fs::remove(path, ec);  // a new file must not stay empty, or it would never get its header
        if (ec) error += "; an incomplete new file remains there";
    } else if (written > 0) {
        if (file_truncate(fd, original_size) != 0) {
            error += "; a partial record could not be removed from it";
        }
        file_close(fd);
    } else {
        file_close(fd);
    }
    return false;
}

// The per-user data directory, created by SDL; empty when there is none.
std::string pref_dir(const std::string& game_key, std::string& error) {
    char* p = SDL_GetPrefPath("Larnivo", game_key.c_str());
    if (!p) {
        error = std::string("no per-user data directory (") + SDL_GetError() + ")";
        return {};
    }
    std::string dir = p;
    SDL_free(p);
    return dir;
}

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

}  // namespace

// ---- time -------------------------------------------------------------------

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and
// back (Howard Hinnant's civil calendar algorithms). Plain arithmetic, so a
// time formats the same on every platform, before 1970 too, where the C
// libraries differ (Windows' gmtime_s refuses negative times).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

}  // namespace

LocalMicros local_now() {
    using namespace std::chrono;
    const LocalMicros utc_us =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(floor_div(utc_us, kMicrosPerSecond));
    const LocalMicros frac = utc_us - static_cast<LocalMicros>(secs) * kMicrosPerSecond;
    std::tm local{};
    // Without a local calendar the time is kept as UTC rather than lost.
    if (!session_file::local_calendar(secs, local)) return utc_us;
    const std::int64_t days = days_from_civil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                              static_cast<unsigned>(local.tm_mday));
    const std::int64_t naive = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return naive * kMicrosPerSecond + frac;
}

std::string format_local_seconds(LocalMicros t) {
    const std::int64_t secs = floor_div(t, kMicrosPerSecond);
    const std::int64_t days = floor_div(secs, 86400);
    const std::int64_t in_day = secs - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civil_from_days(days, year, month, day);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d", static_cast<long long>(year), month, day,
                  static_cast<int>(in_day / 3600), static_cast<int>(in_day / 60 % 60),
                  static_cast<int>(in_day % 60));
    return buf;
}

void fail_session_writes_after(long long bytes) { g_write_budget = bytes < 0 ? -1 : bytes; }

// ---- CSV --------------------------------------------------------------------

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

// ---- SessionLogger ----------------------------------------------------------

namespace {
const char* const kCounters[] = {"levels_cleared", "correct_actions", "wrong_actions",
                                 "hints_used",     "restarts",        "score"};
}

const std::vector<std::string>& SessionLogger::columns() {
    static const std::vector<std::string> cols = {
        "game",          "status",          "started_at",    "ended_at",
        "duration_seconds", "language",     "levels_cleared", "correct_actions",
        "wrong_actions", "hints_used",      "restarts",      "score"};
    return cols;
}

SessionLogger::SessionLogger(std::string game_key, std::string log_dir, std::string fallback_dir,
                             LocalClock clock)
    : game_key_(std::move(game_key)),
      log_dir_(log_dir.empty() ? default_log_dir() : std::move(log_dir)),
      fallback_dir_(std::move(fallback_dir)),
      clock_(clock ? std::move(clock) : LocalClock(local_now)) {}

std::string SessionLogger::log_path() const {
    return from_path(to_path(log_dir_) / to_path(game_key_ + "_sessions.csv"));
}

void SessionLogger::start(const std::string& language) {
    // A failure here is not reported: finish() tries again and reports there,
    // where it also knows where the row went instead.
    std::error_code ec;
    fs::create_directories(to_path(log_dir_), ec);
    active_ = true;
    started_at_ = clock_();
    metrics_.clear();
    for (const char* name : kCounters) metrics_[name] = 0;
    metadata_.clear();
    metadata_["language"] = language;
}

void SessionLogger::increment(const std::string& key, int amount) {
    if (!active_) return;
    metrics_[key] += amount;
}

void SessionLogger::set_metric(const std::string& key, int value) {
    if (!active_) return;
    metrics_[key] = value;
}

void SessionLogger::set_metadata(const std::string& key, const std::string& value) {
    if (!active_) return;
    metadata_[key] = value;
}

bool SessionLogger::append_row(const std::string& dir, const std::string& row, std::string& error) {
    const fs::path d = to_path(dir);
    std::error_code ec;
    fs::create_directories(d, ec);
    if (ec) {
        error = "cannot create directory " + dir + " (" + ec.message() + ")";
        return false;
    }
    const std::string header = csv_record(columns());
    return append_to_file(d / to_path(game_key_ + "_sessions.csv"), header, row, error);
}

void SessionLogger::finish(const std::string& status) {
    if (!active_ || !started_at_) return;
    const LocalMicros started = *started_at_;
    const LocalMicros ended = clock_();
    // Integer division truncates toward zero, as the duration column wants.
    const LocalMicros duration = (ended - started) / kMicrosPerSecond;

    auto language = metadata_.find("language");
    std::vector<std::string> fields = {
        game_key_,
        status,
        format_local_seconds(started),
        format_local_seconds(ended),
        std::to_string(duration),
        language == metadata_.end() ? std::string("ko") : language->second,
    };
    for (const char* name : kCounters) {
        auto it = metrics_.find(name);
        fields.push_back(std::to_string(it == metrics_.end() ? 0 : it->second));
    }
    const std::string row = csv_record(fields);

    active_ = false;
    started_at_.reset();
    metrics_.clear();
    metadata_.clear();

    std::string error;
    if (append_row(log_dir_, row, error)) {
        last_written_path_ = log_path();
        return;
    }

    // The primary location failed: keep the row in the fallback directory and
    // say so once, so play can go on without losing the session.
    std::string fallback_error;
    std::string fallback = fallback_dir_.empty() ? pref_dir(game_key_, fallback_error) : fallback_dir_;
    const std::string fallback_file =
        fallback.empty() ? std::string()
                         : from_path(to_path(fallback) / to_path(game_key_ + "_sessions.csv"));
    if (!fallback.empty() && append_row(fallback, row, fallback_error)) {
        last_written_path_ = fallback_file;
        std::fprintf(stderr, "%s\n",
                     one_line("session log: " + error + "; row written to " + fallback_file +
                              " instead")
                         .c_str());
        return;
    }
    last_written_path_.clear();
    std::string row_text = row.substr(0, row.size() - 2);  // without its CR LF
    std::fprintf(stderr, "%s\n",
                 one_line("session log: " + error + "; fallback failed too: " + fallback_error +
                          "; row not saved: " + row_text)
                     .c_str());
}
