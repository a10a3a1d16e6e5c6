// The few choices a device remembers between runs (which game was chosen
// last, whether words are read aloud), in a small text file of `key=value`
// lines beside the session files.
//
// The file is always replaced whole (a temporary file beside it, written,
// flushed, then renamed over it), so a crash leaves the old choices or the
// new ones, never half a file. Lines that are not `key=value` are skipped on
// reading, so a damaged file costs at most the damaged choice.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace larnivo {

// The settings file's name, in the folder of the session files.
inline constexpr const char* DEVICE_SETTINGS_FILE = "larnivo_settings.txt";

class DeviceSettings {
public:
    // Reads `file`; a missing or unreadable file gives no settings.
    explicit DeviceSettings(std::filesystem::path file);

    std::optional<std::string> get(const std::string& key) const;

    // Remembers `value` for `key` and writes the file. Keys are lower-case
    // ASCII letters, digits and '_'; values hold no line break. False when
    // the key or value is not of that form (nothing changes) or the file
    // could not be written (the choice is still kept for this run, and the
    // file keeps what it held).
    bool set(const std::string& key, const std::string& value);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
};

// The text of a settings file holding `values`, one `key=value` line each,
// in key order.
std::string format_settings(const std::map<std::string, std::string>& values);
// The settings in a file's text; lines of another form are skipped.
std::map<std::string, std::string> parse_settings(const std::string& text);

// Writes `bytes` as the whole new content of `file`: into `file`.tmp, flushed
// to the disk, then renamed over `file`. Gives 0 or an errno value; on
// failure `file` is as it was.
int replace_file_contents(const std::filesystem::path& file, const std::string& bytes);

}  // namespace larnivo
