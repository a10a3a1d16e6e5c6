// The program's own folder, the resources beside it, and the UI font.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A text a screen draws: the size of its font, the text and its colour.
struct DrawnText {
    int size = 0;
    std::string text;
    Color color;
};

// On a thread of its own, while the window is being made: looks up and
// opens the UI face (the font configuration's files, the face's tables),
// opens a Font of each size in `texts` and renders each text into that
// Font's cache. load_ui_font waits for the thread; it then hands out the
// Font of the size asked for, with what it rendered, or opens one on the
// same face. Texts at sizes never asked for cost only the thread's time.
// Before anything else of the program uses fonts, and once.
void prepare_ui_fonts_ahead(std::vector<DrawnText> texts);
// Waits for that thread and closes what it made: before SDL and the font
// library are shut down, which the thread may still be using (the window
// failed to open before any Font was asked for).
void finish_ui_fonts_ahead();

}  // namespace larnivo
