// move_rect_focus against a reference that follows the rule in 64-bit
// integers, on rectangles anywhere in the int plane (centres up to about
// 3.2e9 apart, beyond what int offsets hold).
#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <tuple>

#include "fuzz_check.h"
#include "shared/keyboard_nav.h"

using namespace larnivo;

namespace {

using I64 = std::int64_t;

I64 abs64(I64 v) { return v < 0 ? -v : v; }

// The rule: the nearest rectangle strictly in the key's direction by
// (offset along, offset across, index); the straight-line distance never
// decides, since equal offsets along and across make equal distances. With
// none, the rectangle closest across on the extreme line, lowest index first.
int reference(const std::vector<Rect>& rects, int current, SDL_Keycode key) {
    const int n = static_cast<int>(rects.size());
    if (n == 0) return 0;
    if (current < 0 || current >= n) current = 0;
    const bool horizontal = key == SDLK_LEFT || key == SDLK_RIGHT;
    if (!horizontal && key != SDLK_UP && key != SDLK_DOWN) return current;
    const int sign = (key == SDLK_LEFT || key == SDLK_UP) ? -1 : 1;
    auto cx = [&](int i) { return I64{rects[i].x} + rects[i].width / 2; };
    auto cy = [&](int i) { return I64{rects[i].y} + rects[i].height / 2; };
    auto along = [&](int i) { return horizontal ? cx(i) : cy(i); };
    auto across = [&](int i) { return horizontal ? cy(i) : cx(i); };

    int best = -1;
    std::tuple<I64, I64, int> best_key{};
    for (int i = 0; i < n; ++i) {
        if (i == current) continue;
        const I64 primary = sign * (along(i) - along(current));
        if (primary <= 0) continue;
        const auto k = std::make_tuple(primary, abs64(across(i) - across(current)), i);
        if (best < 0 || k < best_key) best = i, best_key = k;
    }
    if (best >= 0) return best;

    I64 extreme = along(0);
    for (int i = 1; i < n; ++i) extreme = sign < 0 ? std::min(extreme, along(i)) : std::max(extreme, along(i));
    int result = current;
    bool found = false;
    I64 closest = 0;
    for (int i = 0; i < n; ++i) {
        if (along(i) != extreme) continue;
        const I64 d = abs64(across(i) - across(current));
        if (!found || d < closest) found = true, closest = d, result = i;
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int count = in.ConsumeIntegralInRange<int>(0, 9);
    const bool near = in.ConsumeBool();  // small coordinates: ties and shared lines are common
    std::vector<Rect> rects;
    for (int i = 0; i < count; ++i) {
        Rect r;
        if (near) {
            r = {in.ConsumeIntegralInRange<int>(-3, 3) * 50, in.ConsumeIntegralInRange<int>(-3, 3) * 50,
                 in.ConsumeIntegralInRange<int>(0, 4) * 20, in.ConsumeIntegralInRange<int>(0, 4) * 20};
        } else {
            r = {in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                 in.ConsumeIntegral<int>()};
        }
        rects.push_back(r);
    }
    const int current = in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange<int>(0, 9);
    static const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE};
    const SDL_Keycode key = keys[in.ConsumeIntegralInRange<int>(0, 4)];

    const int got = move_rect_focus(rects, current, key);
    FUZZ_CHECK(got == reference(rects, current, key), "focus moves as the 64-bit reference says");
    FUZZ_CHECK(rects.empty() ? got == 0 : (got >= 0 && got < static_cast<int>(rects.size())), "index in range");
    return 0;
}
