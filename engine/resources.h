// The program's own folder, the resources beside it, and the UI font.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../shared/font.h"

namespace larnivo {

std::string program_directory();  // folder of the program's own files, with a trailing separator
// The folder of the program's assets: program_directory(), or for an
// installed program (install_location.h) <prefix>/share/larnivo/ on Linux.
std::string resource_directory();
std::string get_resource_path(const std::string& relative_path);
std::optional<std::string> get_font_path();
std::string get_font_name();
std::unique_ptr<Font> load_ui_font(int size);  // never null

}  // namespace larnivo
