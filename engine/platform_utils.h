// Platform facts and set-up, the pointer position of a press, and the
// resource and font lookup. Everything that differs between Windows, macOS,
// Linux and the browser build is decided in this unit.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "../shared/font.h"

#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif

// --- platform ---------------------------------------------------------------
std::string platform_identifier();  // "linux", "win32", "darwin", "emscripten", ...
bool is_windows();
bool is_macos();
bool is_linux();
std::string get_platform();  // "Windows", "macOS", "Linux" or the identifier
// Windows: declare DPI awareness; Linux desktop: SDL_AUDIODRIVER when unset.
void setup_media_environment();

// --- pointer ----------------------------------------------------------------
// Screen position of a press event (mouse button or finger), or nothing.
std::optional<std::pair<int, int>> get_touch_pos(const SDL_Event& event, SDL_Surface* screen);

// --- resources and fonts ----------------------------------------------------
std::string program_directory();  // directory of the program's own files, with trailing separator
std::string get_resource_path(const std::string& relative_path);
std::optional<std::string> get_font_path();
std::string get_font_name();
std::unique_ptr<Font> load_ui_font(int size);  // never null
