// The antonym title's constants and the one-time choice of the screen size.
#include "constants.h"

#include <SDL.h>

#include <algorithm>

#include "../../engine/platform.h"

namespace larnivo {

namespace {
constexpr ScreenSize kLargestScreen{1440, 900};
constexpr ScreenSize kSmallestScreen{1100, 740};
constexpr int kDesktopMarginX = 60;  // room left beside the window
constexpr int kDesktopMarginY = 90;  // room for panels and the title bar
}  // namespace

ScreenSize choose_screen_size(std::optional<ScreenSize> desktop) {
    if (!desktop) return kLargestScreen;
    return ScreenSize{
        std::min(kLargestScreen.width, std::max(kSmallestScreen.width, desktop->width - kDesktopMarginX)),
        std::min(kLargestScreen.height, std::max(kSmallestScreen.height, desktop->height - kDesktopMarginY)),
    };
}

ScreenSize get_optimal_screen_size() {
    const std::optional<std::pair<int, int>> desktop = desktop_size();
    if (!desktop) return choose_screen_size(std::nullopt);
    return choose_screen_size(ScreenSize{desktop->first, desktop->second});
}

TypeScale type_scale_for(int h) {
    // Products in double precision, truncated toward zero.
    return TypeScale{
        std::max(52, static_cast<int>(h * 0.075)),
        std::max(38, static_cast<int>(h * 0.055)),
        std::max(28, static_cast<int>(h * 0.038)),
    };
}

ScreenSize screen_size() {
    // Asked of the desktop once, when first needed: asking starts the
    // window system, which the program does after its first steps.
    static const ScreenSize size = get_optimal_screen_size();
    return size;
}

TitleConstants title_constants_for(ScreenSize size) {
    TypeScale scale = type_scale_for(size.height);
    TitleConstants c;
    c.screen_width = size.width;
    c.screen_height = size.height;
    c.fps = FPS;
    c.feedback_duration = feedback_frames(FEEDBACK_DURATION, FPS);
    c.font_size_large = scale.large;
    c.font_size_medium = scale.medium;
    c.font_size_small = scale.small;
    c.colors = COLORS;
    return c;
}

TitleConstants title_constants() { return title_constants_for(screen_size()); }

}  // namespace larnivo
