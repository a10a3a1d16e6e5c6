// Whether the program runs installed; see install_location.h.
#include "install_location.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>

namespace larnivo {

bool program_installed_at(const std::string& dir);  // install_location_<platform>.cpp

bool is_installed_location(const std::string& program_dir, bool writable) {
    return program_dir.rfind("/usr/", 0) == 0 && !writable;
}

bool is_inside_folder(const std::string& dir, const std::string& folder) {
    auto fold = [](std::string s) {
        for (char& c : s) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        while (!s.empty() && s.back() == '\\') s.pop_back();
        return s;
    };
    const std::string d = fold(dir);
    const std::string f = fold(folder);
    return !f.empty() && d.size() > f.size() && d.compare(0, f.size(), f) == 0 && d[f.size()] == '\\';
}

std::string installed_data_dir(const std::string& program_dir) {
    std::filesystem::path dir = std::filesystem::u8path(program_dir);
    if (!dir.has_filename()) dir = dir.parent_path();  // "/usr/games/" -> "/usr/games"
    return (dir.parent_path() / "share" / "larnivo" / "").u8string();
}

bool program_is_installed() {
    static const bool installed = [] {
        char* base = SDL_GetBasePath();
        if (!base) return false;
        const std::string dir = base;
        SDL_free(base);
        return program_installed_at(dir);
    }();
    return installed;
}

}  // namespace larnivo
