// The installed program on Linux: under /usr/, in a folder the player may
// not write. root may write anywhere, which says nothing about whose folder
// it is: a program root starts from a system folder must not leave files
// there either.
#include <unistd.h>

#include "install_location.h"

namespace larnivo {

bool program_installed_at(const std::string& dir) {
    const bool writable = geteuid() != 0 && access(dir.c_str(), W_OK) == 0;
    return is_installed_location(dir, writable);
}

std::string installed_assets_dir(const std::string& program_dir) { return installed_data_dir(program_dir); }

}  // namespace larnivo
