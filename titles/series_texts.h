// The texts every title's screens share, in the same form as a title's
// table (key, text): the menu's button to the chooser of the game to play,
// and the chooser's heading and hint. A title's own table may hold a key of
// these to say it its own way.
#pragma once

#include <array>

namespace larnivo {

struct SeriesText {
    const char* key;
    const char* text;
};

inline constexpr std::array<SeriesText, 3> SERIES_TEXTS{{
    {"press_g", "G: 다른 게임"},
    {"titles_heading", "무엇을 할까요?"},
    {"titles_hint", "할 게임을 고르세요. 돌아가려면 ESC를 누르세요."},
}};

}  // namespace larnivo
