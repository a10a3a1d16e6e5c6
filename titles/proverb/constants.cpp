/*
 * Builds the title's constants from a screen size: timing and palette are fixed, while the font
 * sizes follow the height down to a lower bound. title_constants picks the size from the desktop
 * and passes it to title_constants_for.
 */
#include "constants.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "../../engine/platform.h"

namespace larnivo::proverb {

TitleConstants title_constants_for(int screen_width, int screen_height) {
    TitleConstants c;
    c.screen_width = screen_width;
    c.screen_height = screen_height;
    c.fps = FPS;
    c.feedback_duration = feedback_frames(FEEDBACK_DURATION, FPS);
    // Products in double precision, truncated toward zero.
    c.font_size_large = std::max(52, static_cast<int>(screen_height * 0.075));
    c.font_size_medium = std::max(38, static_cast<int>(screen_height * 0.055));
    c.font_size_small = std::max(28, static_cast<int>(screen_height * 0.038));
    c.colors = COLORS;
    return c;
}

TitleConstants title_constants() {
    // The lambda runs on the first call only, so later desktop changes have no effect. A 1366 x
    // 768 desktop gives 1306 x 740, since 678 is raised to the minimum.
    static const std::pair<int, int> screen = [] {
        const std::optional<std::pair<int, int>> desktop = desktop_size();
        if (!desktop) return std::pair<int, int>{1440, 900};
        return std::pair<int, int>{std::clamp(desktop->first - 60, 1100, 1440),
                                   std::clamp(desktop->second - 90, 740, 900)};
    }();
    return title_constants_for(screen.first, screen.second);
}

}  // namespace larnivo::proverb
