// Where a press lands: any mouse or finger event and any canvas metrics the
// page reports (NaN, infinities, zero or negative sizes, huge offsets) give
// no position or one on the screen's edges or inside, never undefined
// arithmetic (UBSan checks every conversion to int).
#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/pointer.h"

using namespace larnivo;

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// Any double, the odd ones often.
double any_double(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -std::numeric_limits<double>::infinity();
        case 3: return 0.0;
        case 4: return in.ConsumeFloatingPointInRange<double>(-2000.0, 4000.0);
        default: return in.ConsumeFloatingPoint<double>();
    }
}

std::optional<double> maybe(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return std::nullopt;
    return any_double(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int w = in.ConsumeIntegralInRange<int>(1, 4096);
    const int h = in.ConsumeIntegralInRange<int>(1, 4096);
    std::optional<CanvasMetrics> metrics;
    if (in.ConsumeBool()) {
        CanvasMetrics m;
        m.left = maybe(in);
        m.top = maybe(in);
        m.width = maybe(in);
        m.height = maybe(in);
        m.clientX = maybe(in);
        m.clientY = maybe(in);
        m.viewportWidth = maybe(in);
        m.viewportHeight = maybe(in);
        metrics = m;
    }
    auto on_screen = [&](const std::optional<ScreenPos>& p) {
        return !p || (p->first >= 0 && p->first <= w && p->second >= 0 && p->second <= h);
    };

    require(on_screen(map_client_to_screen(metrics, w, h, any_double(in), any_double(in))));

    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    static const Uint32 types[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_FINGERDOWN, SDL_FINGERUP,
                                   SDL_FINGERMOTION};
    e.type = types[in.ConsumeIntegralInRange<int>(0, 4)];
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        e.button.x = in.ConsumeIntegral<int>();
        e.button.y = in.ConsumeIntegral<int>();
        const std::optional<ScreenPos> p = touch_pos_with(e, metrics, w, h);
        require(p && p->first == e.button.x && p->second == e.button.y);  // the event's own pixel
        return 0;
    }
    e.tfinger.x = static_cast<float>(any_double(in));
    e.tfinger.y = static_cast<float>(any_double(in));
    const std::optional<ScreenPos> p = touch_pos_with(e, metrics, w, h);
    require(on_screen(p));
    return 0;
}
