/*
 * Keeps a small map of settings in memory and mirrors it to a text file. Construction reads and
 * parses the file once, and lookups then use only the map. Each accepted change formats the whole
 * map again and swaps the file for a new one through a temporary. The key rule is checked both on
 * setting and on parsing.
 */
#include "device_settings.h"

#include <cerrno>
#include <system_error>

#include "durable_file.h"

namespace larnivo {

namespace {

bool is_key(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// A line break inside a value would split it into two lines when the file is parsed again. An '='
// is allowed, because parsing cuts at the first one only.
bool is_value(const std::string& value) { return value.find_first_of("\r\n") == std::string::npos; }

std::string read_whole(const std::filesystem::path& file) {
    durable_file::Handle handle{};
    if (durable_file::open_for_reading(file, handle) != 0) return {};
    std::string text;
    char buffer[4096];
    while (true) {
        std::size_t got = 0;
        const int err = durable_file::read_some(handle, buffer, sizeof buffer, got);
        if (err == EINTR) continue;
        if (err != 0 || got == 0) break;
        text.append(buffer, got);
        // A settings file is a few lines; anything this large is not one.
        if (text.size() > 64 * 1024) {
            // Exactly 65536 bytes still pass; one more gives empty text, which parses to no
            // settings.
            text.clear();
            break;
        }
    }
    durable_file::close(handle);
    return text;
}

}  // namespace

std::string format_settings(const std::map<std::string, std::string>& values) {
    std::string text;
    for (const auto& [key, value] : values) text += key + "=" + value + "\n";
    return text;
}

std::map<std::string, std::string> parse_settings(const std::string& text) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // When the last line has no '\n', end is text.size(), so start passes the end and the loop
        // stops.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        if (!is_key(key)) continue;
        // The first '=' divides the line, so "a=b=c" gives key "a" and value "b=c". A repeated key
        // keeps its last value.
        values[key] = line.substr(eq + 1);
    }
    return values;
}

int replace_file_contents(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path temporary = file;
    // Appends to the name itself, so the temporary lies in the same folder and the rename stays
    // within one file system.
    temporary += ".tmp";
    std::error_code ignored;
    // A temporary file left by a run that stopped midway holds nothing anyone needs.
    std::filesystem::remove(temporary, ignored);

    durable_file::Handle handle{};
    int err = durable_file::create_new(temporary, handle);
    if (err != 0) return err;
    std::size_t done = 0;
    while (err == 0 && done < bytes.size()) {
        std::size_t written = 0;
        err = durable_file::write_some(handle, bytes.data() + done, bytes.size() - done, written);
        if (err == EINTR) {
            err = 0;
            continue;
        }
        // A write that reports success but moves no bytes would otherwise loop forever.
        if (err == 0 && written == 0) err = EIO;
        done += written;
    }
    // The sync must come before the rename, or a crash could leave the new name on data that never
    // reached the disk.
    if (err == 0) err = durable_file::sync(handle);
    durable_file::close(handle);
    if (err == 0) err = durable_file::replace(temporary, file);
    if (err != 0) std::filesystem::remove(temporary, ignored);
    return err;
}

// file_ is declared before values_ and so is initialised first; read_whole needs the member, as
// the parameter has been moved from.
DeviceSettings::DeviceSettings(std::filesystem::path file)
    : file_(std::move(file)), values_(parse_settings(read_whole(file_))) {}

std::optional<std::string> DeviceSettings::get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool DeviceSettings::set(const std::string& key, const std::string& value) {
    if (!is_key(key) || !is_value(value)) return false;
    values_[key] = value;
    // The whole map is written, so a choice whose earlier write failed is saved by the next write
    // that succeeds.
    return replace_file_contents(file_, format_settings(values_)) == 0;
}

}  // namespace larnivo
