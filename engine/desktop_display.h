// The desktop's size as SDL reads it, for the platform files of the desktop
// builds.
#pragma once

#include <optional>
#include <utility>

// Starts SDL's video if needed; nothing when it cannot start or the display
// mode cannot be read.
std::optional<std::pair<int, int>> sdl_desktop_size();
