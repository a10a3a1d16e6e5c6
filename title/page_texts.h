// The browser page's own texts: what its menu, loading screen, guide, dialogs
// and records view show beside the game's screens. The build writes them,
// with the game's table (language.h), into the page's facts module, so that
// every text a player reads is kept here, in one place. Keys start with
// "page_".
#pragma once

#include <array>

#include "language.h"

namespace larnivo {

inline constexpr std::array<TextEntry, 1> PAGE_TEXTS{{
    {"page_title", "Larnivo · 반대말 고르기"},
}};

}  // namespace larnivo
