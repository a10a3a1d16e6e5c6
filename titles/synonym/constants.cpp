// The synonym title's constants and the one-time choice of its screen size.
#include "constants.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "../../engine/platform.h"

namespace larnivo::synonym {

namespace {

constexpr int kLargestWidth = 1440;
constexpr int kLargestHeight = 900;
constexpr int kSmallestWidth = 1100;
constexpr int kSmallestHeight = 740;
constexpr int kDesktopMarginX = 60;  // room left beside the window
constexpr int kDesktopMarginY = 90;  // room for panels and the title bar

std::pair<int, int> chosen_screen_size() {
    static const std::pair<int, int> size = [] {
        const std::optional<std::pair<int, int>> desktop = desktop_size();
        if (!desktop) return std::make_pair(kLargestWidth, kLargestHeight);
        return std::make_pair(
            std::min(kLargestWidth, std::max(kSmallestWidth, desktop->first - kDesktopMarginX)),
            std::min(kLargestHeight, std::max(kSmallestHeight, desktop->second - kDesktopMarginY)));
    }();
    return size;
}

}  // namespace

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
    const std::pair<int, int> size = chosen_screen_size();
    return title_constants_for(size.first, size.second);
}

}  // namespace larnivo::synonym
