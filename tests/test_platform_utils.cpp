// Platform names and set-up, the screen size rule, the type scale, and the
// position of a press (including the browser page's canvas metrics).
#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>

#include "engine/platform.h"
#include "engine/resources.h"
#include "support/portable.h"
#include "titles/antonym/constants.h"

using namespace larnivo;

namespace {

TEST(ScreenSize, ChosenFromTheDesktop) {
    struct Case {
        std::optional<ScreenSize> desktop;
        int w, h;
    };
    const std::vector<Case> cases = {
        {ScreenSize{1920, 1080}, 1440, 900},  // roomy desktop
        {ScreenSize{1500, 990}, 1440, 900},   // exactly 60 and 90 to spare
        {ScreenSize{1440, 900}, 1380, 810},   // same size as the largest window
        {ScreenSize{1024, 768}, 1100, 740},   // small: held at the smallest, larger than the desktop
        {ScreenSize{1280, 800}, 1220, 740},
        {std::nullopt, 1440, 900},            // could not be read
    };
    for (const auto& c : cases) {
        const ScreenSize s = choose_screen_size(c.desktop);
        EXPECT_EQ(s.width, c.w);
        EXPECT_EQ(s.height, c.h);
    }
}

TEST(TypeScale, FollowsTheScreenHeight) {
    struct Case {
        int h, large, medium, small;
    };
    for (const auto& c : std::vector<Case>{{900, 67, 49, 34}, {740, 55, 40, 28}, {750, 56, 41, 28}, {600, 52, 38, 28}}) {
        const TypeScale t = type_scale_for(c.h);
        EXPECT_EQ(t.large, c.large) << c.h;
        EXPECT_EQ(t.medium, c.medium) << c.h;
        EXPECT_EQ(t.small, c.small) << c.h;
    }
}

TEST(Platform, NamesFollowTheIdentifier) {
    const std::string id = platform_identifier();
    EXPECT_EQ(is_windows(), id.rfind("win", 0) == 0);
    EXPECT_EQ(is_macos(), id.rfind("darwin", 0) == 0);
    EXPECT_EQ(is_linux(), id.rfind("linux", 0) == 0);
    EXPECT_LE(int(is_windows()) + int(is_macos()) + int(is_linux()), 1);
    const std::string expected = is_windows() ? "Windows" : is_macos() ? "macOS" : is_linux() ? "Linux" : id;
    EXPECT_EQ(get_platform(), expected);
#if defined(_WIN32)
    EXPECT_EQ(get_platform(), "Windows");
#elif defined(__linux__)
    EXPECT_EQ(get_platform(), "Linux");
#endif
}

// The Linux desktop names PulseAudio when nothing is set; elsewhere the
// variable is left as it was.
TEST(Platform, AudioDriverIsSetOnlyOnLinuxAndOnlyWhenUnset) {
    testing_support::ScopedEnv unset("SDL_AUDIODRIVER", std::nullopt);
    setup_media_environment();
    if (is_linux()) {
        EXPECT_EQ(testing_support::get_env("SDL_AUDIODRIVER"), std::optional<std::string>("pulseaudio"));
    } else {
        EXPECT_EQ(testing_support::get_env("SDL_AUDIODRIVER"), std::nullopt);
    }
    testing_support::set_env("SDL_AUDIODRIVER", std::string("alsa"));
    setup_media_environment();
    EXPECT_EQ(testing_support::get_env("SDL_AUDIODRIVER"), std::optional<std::string>("alsa"))
        << "a value already present is left alone";
}

SDL_Event finger(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouse(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(TouchPos, DesktopRules) {
    EXPECT_EQ(touch_pos_with(mouse(12, 34), std::nullopt, 1440, 900), (ScreenPos{12, 34}));
    EXPECT_EQ(touch_pos_with(finger(0.25f, 0.5f), std::nullopt, 1440, 900), (ScreenPos{360, 450}));
    EXPECT_EQ(touch_pos_with(finger(-0.5f, 1.5f), std::nullopt, 1440, 900), (ScreenPos{0, 900}));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    EXPECT_FALSE(touch_pos_with(wheel, std::nullopt, 1440, 900).has_value());
}

TEST(TouchPos, CanvasMetricsMapClientPoints) {
    CanvasMetrics half;
    half.left = 100;
    half.top = 50;
    half.width = 720;
    half.height = 450;
    EXPECT_EQ(map_client_to_screen(half, 1440, 900, 460, 275), (ScreenPos{720, 450}));
    EXPECT_EQ(map_client_to_screen(half, 1440, 900, 90, 40), (ScreenPos{0, 0}));
    EXPECT_EQ(map_client_to_screen(half, 1440, 900, 820, 500), (ScreenPos{1440, 900}));
    CanvasMetrics no_width = half;
    no_width.width = 0;
    EXPECT_FALSE(map_client_to_screen(no_width, 1440, 900, 460, 275).has_value());
    EXPECT_FALSE(map_client_to_screen(std::nullopt, 1440, 900, 460, 275).has_value());
}

TEST(TouchPos, BrowserOrderOfAttempts) {
    CanvasMetrics full;
    full.left = 0;
    full.top = 0;
    full.width = 1280;
    full.height = 800;
    full.viewportWidth = 1280;
    full.viewportHeight = 800;
    // No client position: the normalised touch scaled to the viewport.
    EXPECT_EQ(touch_pos_with(finger(0.25f, 0.5f), full, 1440, 900), (ScreenPos{360, 450}));
    // A client position wins, and zero counts as present.
    CanvasMetrics with_client = full;
    with_client.clientX = 0;
    with_client.clientY = 400;
    EXPECT_EQ(touch_pos_with(finger(0.25f, 0.5f), with_client, 1440, 900), (ScreenPos{0, 450}));
    // A canvas without width: the normalised desktop rule.
    CanvasMetrics broken = full;
    broken.width = 0;
    EXPECT_EQ(touch_pos_with(finger(0.25f, 0.5f), broken, 1440, 900), (ScreenPos{360, 450}));
    // A mouse press keeps its own pixels; the metrics are not consulted.
    EXPECT_EQ(touch_pos_with(mouse(5, 6), with_client, 1440, 900), (ScreenPos{5, 6}));
}

}  // namespace

TEST(TouchPos, ValuesThatAreNoNumbersGiveNoPosition) {
    // A device or a page can send NaN and infinities; none may reach a
    // conversion to int (undefined), and none gives a press somewhere.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(touch_pos_with(finger(fnan, 0.5f), std::nullopt, 1440, 900).has_value());
    EXPECT_FALSE(touch_pos_with(finger(0.5f, fnan), std::nullopt, 1440, 900).has_value());
    EXPECT_EQ(touch_pos_with(finger(std::numeric_limits<float>::infinity(), 0.5f), std::nullopt, 1440, 900),
              (ScreenPos{1440, 450}));

    CanvasMetrics m;
    m.left = 0;
    m.top = 0;
    m.width = 1280;
    m.height = 800;
    struct Case {
        const char* what;
        CanvasMetrics metrics;
        double x, y;
        std::optional<ScreenPos> want;
    };
    auto with = [&](auto change) {
        CanvasMetrics c = m;
        change(c);
        return c;
    };
    const std::vector<Case> cases = {
        {"a NaN client point", m, nan, 10, std::nullopt},
        {"an infinite client point", m, inf, 10, std::nullopt},
        {"a NaN width", with([&](CanvasMetrics& c) { c.width = nan; }), 10, 10, std::nullopt},
        {"an infinite height", with([&](CanvasMetrics& c) { c.height = inf; }), 10, 10, std::nullopt},
        {"an infinite corner", with([&](CanvasMetrics& c) { c.left = -inf; }), 10, 10, std::nullopt},
        {"a difference past the doubles", with([&](CanvasMetrics& c) { c.left = -1.7e308; }), 1.7e308, 10,
         ScreenPos{1440, 11}},
        {"a tiny width", with([&](CanvasMetrics& c) { c.width = 1e-320; }), 10, 10, ScreenPos{1440, 11}},
    };
    for (const Case& c : cases) EXPECT_EQ(map_client_to_screen(c.metrics, 1440, 900, c.x, c.y), c.want) << c.what;
}
