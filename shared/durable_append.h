// The append that never loses a row.
//
// A record is appended so that it is whole or absent: header and record go
// in one write; a write that stops part-way is cut back to the file's
// earlier size, and a file this append created and could not fill is
// removed again (else it would stay without its header). The header is
// written only when this append creates the file.
//
// When the main directory cannot take the record (a read-only install, a
// full disk), it goes to the same file in a fallback directory, and one
// line on standard error says where and why; when that fails too, the line
// carries the record itself, so that it is still not lost.
#pragma once

#include <filesystem>
#include <string>

namespace larnivo {

// Appends `record` to the file at `path`, preceded by `header` only when the
// file does not exist yet. On failure nothing of this call stays in the file
// when that can be helped, and `error` says in one phrase what went wrong.
bool append_record(const std::filesystem::path& path, const std::string& header, const std::string& record,
                   std::string& error);

// For tests: the following appends may put only `bytes` more bytes into
// files; the write after that fails as on a full disk, and writes go through
// normally again. A short or failed write can so be made on every platform.
// A negative count lifts the limit.
void fail_appends_after(long long bytes);

// Where a record is to go: `file_name` in `dir`, else in `fallback_dir`;
// an empty fallback_dir means the per-user data directory that SDL gives for
// (`app`, `app_part`), created on first use.
struct AppendTarget {
    std::string dir;
    std::string fallback_dir;
    std::string file_name;
    std::string app = "Larnivo";
    std::string app_part;
};

// The per-user data directory SDL gives for (`app`, `part`), created by SDL;
// empty, with `error` set, when there is none.
std::string per_user_data_dir(const std::string& app, const std::string& part, std::string& error);

// Creates the directory (with its parents) and appends there, falling back
// as described above. Gives the path of the file that took the record, or
// an empty text when it could be kept nowhere.
std::string append_record_with_fallback(const AppendTarget& target, const std::string& header,
                                        const std::string& record);

}  // namespace larnivo
