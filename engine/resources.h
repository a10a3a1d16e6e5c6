// The program's own folder, the resources beside it, and the UI font.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../shared/font.h"

std::string program_directory();  // folder of the program's own files, with a trailing separator
std::string get_resource_path(const std::string& relative_path);
std::optional<std::string> get_font_path();
std::string get_font_name();
std::unique_ptr<Font> load_ui_font(int size);  // never null
