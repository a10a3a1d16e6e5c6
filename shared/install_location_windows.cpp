// The installed program on Windows: inside one of the system's program
// folders, where the installer puts it for every user. Its assets stay
// beside it.
#include <cstdlib>

#include "install_location.h"

namespace larnivo {

bool program_installed_at(const std::string& dir) {
    for (const char* name : {"ProgramW6432", "ProgramFiles", "ProgramFiles(x86)"}) {
        const char* folder = std::getenv(name);
        if (folder && *folder && is_inside_folder(dir, folder)) return true;
    }
    return false;
}

std::string installed_assets_dir(const std::string& program_dir) { return program_dir; }

}  // namespace larnivo
