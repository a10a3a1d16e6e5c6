// The antonym title's constants: screen size, timing, states, palette, type
// scale and the size of the level plan. The screen size and the type scale
// are fixed once, when the program loads.
#pragma once

#include <optional>

#include "../../engine/title_contract.h"

namespace larnivo {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The window size for a desktop of the given size: 60 pixels narrower and 90
// lower than the desktop, held between 1100 x 740 and 1440 x 900. Without a
// desktop size (it could not be read), 1440 x 900.
ScreenSize choose_screen_size(std::optional<ScreenSize> desktop);
// Reads the desktop's display mode (starting SDL's video if needed) and
// applies choose_screen_size; 1440 x 900 in the browser build.
ScreenSize get_optimal_screen_size();

struct TypeScale {
    int large = 0;
    int medium = 0;
    int small = 0;
};
TypeScale type_scale_for(int screen_height);

// The window's size in pixels on this desktop (get_optimal_screen_size,
// asked once).
ScreenSize screen_size();

// The title's set of games, as the browser page knows it.
inline constexpr const char* BUNDLE_ID = "mirdal_59";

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

// Everything above, in the form the engine takes.
TitleConstants title_constants();
// The same constants for another screen size (tests and the screenshot tool).
TitleConstants title_constants_for(ScreenSize size);

}  // namespace larnivo
