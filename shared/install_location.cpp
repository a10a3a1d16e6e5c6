// Whether the program runs installed; see install_location.h.
#include "install_location.h"

#include <SDL.h>

#include <cctype>

namespace larnivo {

// Judges an install by path text alone; program_is_installed gets the real folder from SDL and
// passes it to the platform's program_installed_at, which applies one of the two rules here.
bool program_installed_at(const std::string& dir);  // install_location_<platform>.cpp

bool is_installed_location(const std::string& program_dir, bool writable) {
    // rfind from position 0 tests only the start, so "/opt/usr/" does not match.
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
    // The separator check keeps siblings out: "c:\program files (x86)" starts with "c:\program
    // files" but continues with a space.
    return !f.empty() && d.size() > f.size() && d.compare(0, f.size(), f) == 0 && d[f.size()] == '\\';
}

// A Linux path, so '/' separates on every build (the tests run it on Windows too).
std::string installed_data_dir(const std::string& program_dir) {
    std::string dir = program_dir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();  // "/usr/games/" -> "/usr/games"
    const std::size_t slash = dir.rfind('/');
    // "/usr/games" gives "/usr"; without any slash the prefix is empty.
    const std::string prefix = slash == std::string::npos ? std::string() : dir.substr(0, slash);
    return prefix + "/share/larnivo/";
}

bool program_is_installed() {
    static const bool installed = [] {
        char* base = SDL_GetBasePath();
        // A failed lookup counts as not installed, and that answer is kept too.
        if (!base) return false;
        const std::string dir = base;
        SDL_free(base);
        return program_installed_at(dir);
    }();
    return installed;
}

}  // namespace larnivo
