// The steps of the font lookup behind load_ui_font, each taking its inputs
// explicitly, so that the chain can be exercised on any directory and any
// family name. load_ui_font(size) is load_font_from(resource_directory(),
// get_font_name(), size).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../shared/font.h"
#include "platform.h"

namespace larnivo {

// "assets", "fonts" and "malgun.ttf" joined with the platform's separator.
extern const std::string FONT_RELATIVE_PATH;

namespace font_lookup {

// `dir` and `relative` joined with exactly one separator between them.
std::string join_path(const std::string& dir, const std::string& relative);

// The face files looked for, in order, relative to the resource directory.
std::vector<std::string> font_candidates();

// True when the path names an existing entry of any kind (a directory too);
// symbolic links are followed, so a dangling one does not count.
bool path_exists(const std::string& path);

// The first candidate under `base_dir` that exists; nothing is opened.
std::optional<std::string> find_font_file(const std::string& base_dir);

// Lower case, with every character that is not an ASCII letter or digit
// dropped: "Noto Sans CJK KR" -> "notosanscjkkr".
std::string fold_family_name(const std::string& name);

using larnivo::FaceLocation;

// The regular (upright, not bold) face of the installed family whose folded
// name equals `family` (folded as well), from the platform's font catalogue
// (fontconfig on Linux, the font folders on Windows and macOS).
std::optional<FaceLocation> find_installed_face(const std::string& family);

// The same search by reading the faces of the font files in `dirs` (and one
// level of subdirectories): the catalogue used where no font configuration
// service exists (Windows, macOS).
std::optional<FaceLocation> scan_font_directories(const std::vector<std::string>& dirs, const std::string& family);
// The same, read once per family for the run: the installed fonts do not
// change while the program runs, and every font size asks.
std::optional<FaceLocation> scan_font_directories_once(const std::vector<std::string>& dirs,
                                                       const std::string& family);

// The face compiled into the program; true when this build has one.
bool has_default_font();
// The built-in face at `size`; nullptr only in a build without one.
std::unique_ptr<Font> open_default_font(int size);

// The whole chain: the first existing candidate under `base_dir` (and only
// that one), then the installed `family` (skipped when empty), then the
// built-in face.
std::unique_ptr<Font> load_font_from(const std::string& base_dir, const std::string& family, int size);

}  // namespace font_lookup

}  // namespace larnivo
