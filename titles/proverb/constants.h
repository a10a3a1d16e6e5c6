// The proverb title's constants: timing, the size of the level plan, the
// palette and the type scale. The values are the antonym title's, so that
// the titles look and pace alike.
#pragma once

#include "../../engine/title_contract.h"

namespace larnivo::proverb {

// The title's set of games, as the browser page knows it.
inline constexpr const char* BUNDLE_ID = "mirdal_61";
// The name of the title's session file and records.
inline constexpr const char* SESSION_KEY = "mirdal_61_proverb";

inline constexpr int FPS = 60;                // frame cap, frames per second
inline constexpr int FEEDBACK_DURATION = 72;  // frames

inline constexpr int TOTAL_LEVELS = 20;
inline constexpr int TRIALS_PER_LEVEL = 6;
inline constexpr int OPTION_COUNT = 4;

inline constexpr Palette COLORS{
    /*WHITE*/ {255, 255, 255},
    /*BLACK*/ {48, 50, 62},
    /*DARK_GRAY*/ {106, 110, 128},
    /*LIGHT_GRAY*/ {236, 238, 246},
    /*BACKGROUND*/ {247, 250, 252},
    /*PANEL*/ {232, 242, 249},
    /*PANEL_BORDER*/ {150, 182, 206},
    /*SUCCESS*/ {73, 171, 112},
    /*ERROR*/ {215, 95, 95},
    /*ACCENT*/ {250, 191, 96},
    /*HEADER*/ {78, 132, 166},
    /*SOFT_BLUE*/ {233, 243, 250},
};

// The constants for a screen of the given size; the type scale follows its
// height (7.5 %, 5.5 % and 3.8 %, at least 52, 38 and 28 pixels).
TitleConstants title_constants_for(int screen_width, int screen_height);
// The same for the screen size chosen once, when the program starts: 60
// pixels narrower and 90 lower than the desktop, between 1100 x 740 and
// 1440 x 900 (1440 x 900 when the desktop's size is unknown).
TitleConstants title_constants();

}  // namespace larnivo::proverb
