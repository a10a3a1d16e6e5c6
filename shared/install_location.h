// Whether the program runs as an installed program (from a package or an
// installer) rather than from a folder of its own (the build folder, an
// unpacked zip).
//
// An installed program's folder belongs to the system and is not meant to be
// written: its rows go straight to the per-user data folder, with no
// fallback warning. Installed on Linux, its assets live in the system's data
// folder, <prefix>/share/larnivo; on Windows beside the program.
#pragma once

#include <string>

namespace larnivo {

// The Linux rule: a program folder under /usr/ that is not the player's to
// write (for root, no folder is: see install_location_posix.cpp).
bool is_installed_location(const std::string& program_dir, bool writable);

// The Windows rule: the program's folder is inside one of the system's
// program folders ("C:\Program Files"). Letters compare without case and
// either slash separates.
bool is_inside_folder(const std::string& dir, const std::string& folder);

// The data folder of a program installed in program_dir on Linux
// ("/usr/games/" gives "/usr/share/larnivo/"), with a trailing separator.
std::string installed_data_dir(const std::string& program_dir);

// The rule of this platform applied to this program's folder (asked once,
// then kept).
bool program_is_installed();

// Where an installed program's assets are, for the program in program_dir.
std::string installed_assets_dir(const std::string& program_dir);

}  // namespace larnivo
