// Whole-or-absent appends with a fallback directory.
#include "durable_append.h"

#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "durable_file.h"

namespace larnivo {

namespace fs = std::filesystem;

namespace {

// Paths are kept as UTF-8 text; on Windows they must reach the C runtime as
// wide strings, which u8path takes care of.
fs::path to_path(const std::string& utf8) { return fs::u8path(utf8); }
std::string from_path(const fs::path& p) { return p.u8string(); }

std::string errno_text(int err) { return std::strerror(err); }

// Keeps a message on one line even when the record holds a quoted CR or LF.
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

}  // namespace

namespace {
// Bytes the following writes may still put into files before one fails as
// on a full disk; negative: no limit (see fail_appends_after).
long long g_write_budget = -1;

int write_within_budget(durable_file::Handle fd, const char* data, std::size_t length, std::size_t& written) {
    written = 0;
    if (g_write_budget < 0) return durable_file::write_some(fd, data, length, written);
    if (g_write_budget == 0) {
        g_write_budget = -1;  // one failure, then writes go through again
        return ENOSPC;
    }
    if (static_cast<long long>(length) > g_write_budget) length = static_cast<std::size_t>(g_write_budget);
    const int err = durable_file::write_some(fd, data, length, written);
    g_write_budget -= static_cast<long long>(written);
    return err;
}
}  // namespace

void fail_appends_after(long long bytes) { g_write_budget = bytes < 0 ? -1 : bytes; }

std::string per_user_data_dir(const std::string& app, const std::string& part, std::string& error) {
    char* p = SDL_GetPrefPath(app.c_str(), part.c_str());
    if (!p) {
        error = std::string("no per-user data directory (") + SDL_GetError() + ")";
        return {};
    }
    std::string dir = p;
    SDL_free(p);
    return dir;
}

namespace {

bool append_in(const std::string& dir, const std::string& file_name, const std::string& header,
               const std::string& record, std::string& error) {
    const fs::path d = to_path(dir);
    std::error_code ec;
    fs::create_directories(d, ec);
    if (ec) {
        error = "cannot create directory " + dir + " (" + ec.message() + ")";
        return false;
    }
    return append_record(d / to_path(file_name), header, record, error);
}

}  // namespace

bool append_record(const fs::path& path, const std::string& header, const std::string& record,
                   std::string& error) {
    namespace df = durable_file;
    df::Handle fd = -1;
    bool created = false;
    int err = 0;
    // Creating exclusively tells, without a race, whether the file is new.
    for (int attempt = 0; attempt < 3; ++attempt) {
        err = df::create_new(path, fd);
        if (err == 0) {
            created = true;
            break;
        }
        if (err != EEXIST) break;
        err = df::open_existing(path, fd);
        if (err != ENOENT) break;  // ENOENT: removed meanwhile, try again
    }
    if (err != 0) {
        error = "cannot open " + from_path(path) + " (" + errno_text(err) + ")";
        return false;
    }

    std::int64_t original_size = 0;
    if (!created) {
        err = df::size_of(fd, original_size);
        if (err != 0) {
            error = "cannot read the size of " + from_path(path) + " (" + errno_text(err) + ")";
            df::close(fd);
            return false;
        }
    }

    const std::string text = created ? header + record : record;
    std::size_t written = 0;
    int write_err = 0;
    while (written < text.size()) {
        std::size_t n = 0;
        err = write_within_budget(fd, text.data() + written, text.size() - written, n);
        if (err == EINTR) continue;
        if (err != 0) {
            write_err = err;
            break;
        }
        if (n == 0) {  // no progress: treat as a full device rather than spin
            write_err = ENOSPC;
            break;
        }
        written += n;
    }
    if (write_err == 0) write_err = df::sync(fd);  // else the data may never reach the disk
    if (write_err == 0) {
        df::close(fd);
        return true;
    }

    error = "cannot write " + from_path(path) + " (" + errno_text(write_err) + ")";
    if (created) {
        df::close(fd);
        std::error_code ec;
        fs::remove(path, ec);  // a new file must not stay empty, or it would never get its header
        if (ec) error += "; an incomplete new file remains there";
    } else {
        // Bytes of this record that went (a write that stopped part-way, or
        // all of them before a failed sync) are cut off again.
        if (written > 0 && df::truncate_to(fd, original_size) != 0)
            error += "; a partial record could not be removed from it";
        df::close(fd);
    }
    return false;
}

std::string append_record_with_fallback(const AppendTarget& target, const std::string& header,
                                        const std::string& record) {
    std::string error;
    if (append_in(target.dir, target.file_name, header, record, error)) {
        return from_path(to_path(target.dir) / to_path(target.file_name));
    }

    // The main location failed: keep the record in the fallback directory
    // and say so once, so that play goes on without losing it.
    std::string fallback_error;
    const std::string fallback =
        target.fallback_dir.empty() ? per_user_data_dir(target.app, target.app_part, fallback_error) : target.fallback_dir;
    if (!fallback.empty() && append_in(fallback, target.file_name, header, record, fallback_error)) {
        const std::string landed = from_path(to_path(fallback) / to_path(target.file_name));
        std::fprintf(stderr, "%s\n",
                     one_line("session log: " + error + "; row written to " + landed + " instead").c_str());
        return landed;
    }
    std::string record_text = record;
    while (!record_text.empty() && (record_text.back() == '\n' || record_text.back() == '\r')) record_text.pop_back();
    std::fprintf(stderr, "%s\n",
                 one_line("session log: " + error + "; fallback failed too: " + fallback_error +
                          "; row not saved: " + record_text)
                     .c_str());
    return {};
}

}  // namespace larnivo
