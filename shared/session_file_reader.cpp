// Reading the session file back: RFC 4180 records, typed and checked row by
// row, bad rows skipped and counted.
#include "session_file_reader.h"

#include "durable_file.h"

#include <array>
#include <charconv>
#include <deque>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>

namespace larnivo {

namespace fs = std::filesystem;

namespace {

// A session row takes about 90 bytes, so this is some 350,000 sessions: a
// larger file is not the game's, and reading it whole could stall the screen.
constexpr std::int64_t kMaxFileBytes = 32LL * 1024 * 1024;

// The columns a row needs, by the names SessionLogger writes.
enum Column { kGame, kStatus, kStartedAt, kEndedAt, kDuration, kLanguage, kCorrect, kWrong, kScore, kColumns };
constexpr std::array<const char*, kColumns> kColumnNames = {
    "game", "status", "started_at", "ended_at", "duration_seconds", "language",
    "correct_actions", "wrong_actions", "score"};

// Where each needed column stands, and how many fields a row has.
struct Layout {
    std::array<std::size_t, kColumns> index{};
    std::size_t fields = 0;
    // For each of the game's twelve columns, where it stands in a row (npos:
    // the file has no such column), for copying a row's fields in the
    // game's own order.
    std::vector<std::size_t> all;
};

// The layout of the game's own header, for a file whose header is lost.
Layout default_layout() {
    const std::vector<std::string>& names = session_columns();
    Layout layout;
    layout.fields = names.size();
    for (int c = 0; c < kColumns; ++c) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == kColumnNames[c]) layout.index[c] = i;
    }
    layout.all.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) layout.all[i] = i;
    return layout;
}

// One record as split from the text. Unquoted fields are views into the
// text; a quoted field, whose doubled quotes must be undone, is copied into
// `quoted` (a deque, so views into it stay valid as it grows). One RawRecord
// is reused for every record, so a file of plain rows allocates next to
// nothing.
struct RawRecord {
    std::vector<std::string_view> fields;
    std::deque<std::string> quoted;
    std::size_t end = 0;         // where the next record begins
    bool terminated = false;     // ended by a line end, not by the end of the text
    bool crlf = false;           // that line end was CR LF
    bool spanned_lines = false;  // a quoted field ran over a line end
    bool malformed = false;      // text after a closing quote, or a quote never closed
};

bool separator(char c) { return c == ',' || c == '\n' || c == '\r'; }

void split_record(std::string_view text, std::size_t pos, RawRecord& rec) {
    rec.fields.clear();
    rec.quoted.clear();
    rec.terminated = rec.crlf = rec.spanned_lines = rec.malformed = false;
    const std::size_t n = text.size();
    for (;;) {
        if (pos < n && text[pos] == '"') {
            // Quoted field: up to the closing quote, "" standing for one quote.
            std::string& field = rec.quoted.emplace_back();
            ++pos;
            bool closed = false;
            while (pos < n) {
                char c = text[pos];
                if (c == '"') {
                    if (pos + 1 < n && text[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                if (c == '\n' || c == '\r') rec.spanned_lines = true;
                field += c;
                ++pos;
            }
            if (!closed) rec.malformed = true;
            // Anything between the closing quote and the separator is damage;
            // it is kept in the field so the row fails its checks.
            while (pos < n && !separator(text[pos])) {
                rec.malformed = true;
                field += text[pos++];
            }
            rec.fields.emplace_back(field);
        } else {
            const std::size_t begin = pos;
            while (pos < n && !separator(text[pos])) ++pos;
            rec.fields.push_back(text.substr(begin, pos - begin));
        }
        if (pos < n && text[pos] == ',') {
            ++pos;
            continue;
        }
        break;
    }
    if (pos < n) {
        rec.terminated = true;
        if (text[pos] == '\r') {
            ++pos;
            if (pos < n && text[pos] == '\n') {
                ++pos;
                rec.crlf = true;
            }
        } else {
            ++pos;  // LF
        }
    }
    rec.end = pos;
}

// The start of the physical line after the one that begins at `pos`.
std::size_t next_line(std::string_view text, std::size_t pos) {
    std::size_t lf = text.find('\n', pos);
    std::size_t cr = text.find('\r', pos);
    std::size_t end = std::min(lf, cr);
    if (end == std::string_view::npos) return text.size();
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
    return end + 1;
}

bool parse_int(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

bool digits(std::string_view s, std::size_t at, std::size_t count, int& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// A header names the game and start columns, wherever they stand.
bool is_header(const RawRecord& rec) {
    bool game = false, started = false;
    for (std::string_view f : rec.fields) {
        game = game || f == kColumnNames[kGame];
        started = started || f == kColumnNames[kStartedAt];
    }
    return game && started;
}

// The layout a header line gives; columns it does not name keep the game's
// own positions, so a header with a damaged name still reads the rows.
Layout layout_from_header(const RawRecord& rec) {
    Layout layout = default_layout();
    layout.fields = rec.fields.size();
    for (int c = 0; c < kColumns; ++c) {
        for (std::size_t i = 0; i < rec.fields.size(); ++i) {
            if (rec.fields[i] == kColumnNames[c]) {
                layout.index[c] = i;
                break;
            }
        }
    }
    // Every column of the game's by its name; one not named stands where the
    // reading above put it, or in its own place in a header of the game's
    // width, or nowhere.
    const std::vector<std::string>& names = session_columns();
    for (std::size_t k = 0; k < names.size(); ++k) {
        layout.all[k] = std::string_view::npos;
        for (std::size_t i = 0; i < rec.fields.size(); ++i) {
            if (rec.fields[i] == names[k]) {
                layout.all[k] = i;
                break;
            }
        }
        if (layout.all[k] != std::string_view::npos) continue;
        for (int c = 0; c < kColumns; ++c)
            if (names[k] == kColumnNames[c]) layout.all[k] = layout.index[c];
        if (layout.all[k] == std::string_view::npos && rec.fields.size() == names.size()) layout.all[k] = k;
    }
    return layout;
}

// A row checked and typed; false when any needed field is damaged.
bool to_record(const RawRecord& rec, const Layout& layout, SessionRecord& out) {
    if (rec.malformed || rec.fields.size() != layout.fields) return false;
    for (std::size_t i : layout.index)
        if (i >= rec.fields.size()) return false;
    const auto& f = rec.fields;
    out.game.assign(f[layout.index[kGame]]);
    out.status.assign(f[layout.index[kStatus]]);
    out.language.assign(f[layout.index[kLanguage]]);
    if (out.language.empty()) out.language = "ko";
    if (out.game.empty() || out.status.empty()) return false;
    if (!parse_local_time(f[layout.index[kStartedAt]], out.started_at)) return false;
    if (!parse_local_time(f[layout.index[kEndedAt]], out.ended_at)) return false;
    if (!parse_int(f[layout.index[kDuration]], out.duration_seconds)) return false;
    if (!parse_int(f[layout.index[kCorrect]], out.correct) || out.correct < 0) return false;
    if (!parse_int(f[layout.index[kWrong]], out.wrong) || out.wrong < 0) return false;
    if (!parse_int(f[layout.index[kScore]], out.score) || out.score < 0) return false;
    // Counts this large come from damage, not from play, and would overflow sums.
    constexpr std::int64_t kMaxCount = 1000000000;
    if (out.correct > kMaxCount || out.wrong > kMaxCount || out.score > kMaxCount) return false;
    return true;
}

bool blank(const RawRecord& rec) { return rec.fields.size() == 1 && rec.fields[0].empty() && !rec.malformed; }

}  // namespace

bool parse_local_time(std::string_view s, LocalMicros& out) {
    // YYYY-MM-DDTHH:MM:SS, then optionally .fraction
    int y, mo, d, h, mi, se;
    if (s.size() < 19) return false;
    if (!digits(s, 0, 4, y) || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' || !digits(s, 8, 2, d))
        return false;
    if (s[10] != 'T' && s[10] != ' ') return false;
    if (!digits(s, 11, 2, h) || s[13] != ':' || !digits(s, 14, 2, mi) || s[16] != ':' || !digits(s, 17, 2, se))
        return false;
    if (mo < 1 || mo > 12 || d < 1) return false;
    if (d > days_in_month(y, static_cast<unsigned>(mo))) return false;
    if (h > 23 || mi > 59 || se > 59) return false;
    LocalMicros micros = 0;
    if (s.size() > 19) {
        if (s[19] != '.' || s.size() == 20) return false;
        LocalMicros scale = kMicrosPerSecond / 10;
        for (std::size_t i = 20; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            micros += (s[i] - '0') * scale;
            scale /= 10;
        }
    }
    out = local_micros(y, mo, d, h, mi, se, static_cast<int>(micros));
    return true;
}

namespace {

// Walks the rows of `game_key` in text of the session file's form, counting
// what it skips into `result`, and hands each good row to `take` with the
// fields it was read from.
template <typename Take>
void walk_session_text(std::string_view text, const std::string& game_key, SessionFileContents& result,
                       Take&& take) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    Layout layout = default_layout();
    bool seen_crlf = false;  // the game ends every record in CR LF
    std::size_t pos = 0;
    RawRecord rec;
    SessionRecord row;
    while (pos < text.size()) {
        split_record(text, pos, rec);
        if (blank(rec)) {
            pos = rec.end;
            continue;
        }
        if (rec.spanned_lines && !to_record(rec, layout, row)) {
            // A stray quote, not a line break inside a field: only the line
            // it stands on is lost.
            ++result.skipped;
            pos = next_line(text, pos);
            continue;
        }
        pos = rec.end;
        seen_crlf = seen_crlf || rec.crlf;
        if (is_header(rec)) {
            layout = layout_from_header(rec);
            continue;
        }
        // Rows before any header line are read in the game's own columns.
        if (!rec.terminated && seen_crlf) {
            // The last line of a file the game wrote has lost its CR LF: the
            // write was cut short, and the last number may be cut too.
            ++result.skipped;
            break;
        }
        if (!to_record(rec, layout, row)) {
            ++result.skipped;
            continue;
        }
        if (!game_key.empty() && row.game != game_key) {
            ++result.skipped;
            ++result.other_games;
            continue;
        }
        take(rec, row, layout);
    }
}

}  // namespace

SessionFileContents parse_session_text(std::string_view text, const std::string& game_key) {
    SessionFileContents result;
    walk_session_text(text, game_key, result,
                      [&](const RawRecord&, const SessionRecord& row, const Layout&) { result.rows.push_back(row); });
    return result;
}

SessionFileFields parse_session_fields(std::string_view text, const std::string& game_key) {
    SessionFileFields result;
    SessionFileContents counts;
    const std::size_t columns = session_columns().size();
    walk_session_text(text, game_key, counts, [&](const RawRecord& rec, const SessionRecord&, const Layout& layout) {
        // In the game's own order; a column the file does not have stays empty.
        std::vector<std::string>& fields = result.rows.emplace_back(columns);
        for (std::size_t k = 0; k < columns; ++k)
            if (layout.all[k] < rec.fields.size()) fields[k].assign(rec.fields[layout.all[k]]);
    });
    result.skipped = counts.skipped;
    return result;
}

namespace {

// The whole text of a session file; false with `status` and `error` set
// when there is none to read.
bool read_session_text(const std::string& path, std::string& text, SessionFileStatus& status, std::string& error) {
    status = SessionFileStatus::Read;
    error.clear();
    const fs::path p = fs::u8path(path);
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (st.type() == fs::file_type::not_found) {
        status = SessionFileStatus::Missing;
        return false;
    }
    if (ec || !fs::is_regular_file(st)) {
        status = SessionFileStatus::Unreadable;
        error = path + ": " + (ec ? ec.message() : std::string("not a file"));
        return false;
    }
    // Through the platform's descriptors rather than a stream: the browser
    // build then carries no stream and locale machinery.
    durable_file::Handle in{};
    if (const int err = durable_file::open_for_reading(p, in); err != 0) {
        status = SessionFileStatus::Unreadable;
        error = path + ": cannot be opened (" + std::strerror(err) + ")";
        return false;
    }
    text.clear();
    std::int64_t size = 0;
    int err = durable_file::size_of(in, size);
    if (err == 0 && size > kMaxFileBytes) {
        durable_file::close(in);
        status = SessionFileStatus::Unreadable;
        error = path + ": " + std::to_string(size) + " bytes, too large for a session file";
        return false;
    }
    // Read to the end, whatever the size said: the file may grow meanwhile,
    // but never past the limit.
    char buffer[16384];
    while (err == 0) {
        std::size_t got = 0;
        err = durable_file::read_some(in, buffer, sizeof buffer, got);
        if (err == EINTR) {
            err = 0;
            continue;
        }
        if (err != 0 || got == 0) break;
        if (static_cast<std::int64_t>(text.size() + got) > kMaxFileBytes) {
            durable_file::close(in);
            status = SessionFileStatus::Unreadable;
            error = path + ": too large for a session file";
            return false;
        }
        text.append(buffer, got);
    }
    durable_file::close(in);
    if (err != 0) {
        status = SessionFileStatus::Unreadable;
        error = path + ": read error (" + std::strerror(err) + ")";
        return false;
    }
    return true;
}

}  // namespace

SessionFileContents read_session_file(const std::string& path, const std::string& game_key) {
    std::string text;
    SessionFileStatus status = SessionFileStatus::Read;
    std::string error;
    if (!read_session_text(path, text, status, error)) {
        SessionFileContents result;
        result.status = status;
        result.error = error;
        return result;
    }
    return parse_session_text(text, game_key);
}

SessionFileFields read_session_file_fields(const std::string& path, const std::string& game_key) {
    std::string text;
    SessionFileStatus status = SessionFileStatus::Read;
    std::string error;
    if (!read_session_text(path, text, status, error)) {
        SessionFileFields result;
        result.status = status;
        result.error = error;
        return result;
    }
    return parse_session_fields(text, game_key);
}

SessionFileContents read_session_files(const std::vector<std::string>& paths, const std::string& game_key) {
    SessionFileContents all;
    all.status = SessionFileStatus::Missing;
    for (const std::string& path : paths) {
        SessionFileContents one = read_session_file(path, game_key);
        if (one.status == SessionFileStatus::Missing) continue;
        if (one.status == SessionFileStatus::Unreadable) {
            all.status = SessionFileStatus::Unreadable;
            all.error += (all.error.empty() ? "" : "; ") + one.error;
            continue;
        }
        if (all.status == SessionFileStatus::Missing) all.status = SessionFileStatus::Read;
        all.skipped += one.skipped;
        all.other_games += one.other_games;
        for (SessionRecord& row : one.rows) all.rows.push_back(std::move(row));
    }
    return all;
}

}  // namespace larnivo
