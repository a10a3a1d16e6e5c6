// The rounded shapes and the focus ring on rectangles anywhere in the int
// plane, with any radius, line width and padding: nothing is written
// outside the surface (its pixels lie inside a larger buffer of canary
// bytes, since SDL's own fills are not instrumented by ASan), and no shape
// takes long however large its radius (libFuzzer's timeout).
#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "fuzz_check.h"
#include "shared/keyboard_nav.h"
#include "shared/senior_helpers.h"

using namespace larnivo;

namespace {

constexpr int kW = 40, kH = 24, kGuardRows = 4, kGuardBytes = 32;
constexpr int kPitch = kW * 4 + kGuardBytes;
constexpr unsigned char kCanary = 0x5A;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    static std::vector<unsigned char> buffer(static_cast<std::size_t>(kPitch) * (kH + 2 * kGuardRows));
    std::fill(buffer.begin(), buffer.end(), kCanary);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(buffer.data() + kPitch * kGuardRows, kW, kH, 32, kPitch,
                                                        SDL_PIXELFORMAT_ARGB8888);
    FUZZ_CHECK(s != nullptr, "surface over the buffer");

    auto coordinate = [&] {
        return in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange<int>(-60, 60);
    };
    while (in.remaining_bytes() > 0) {
        const Rect rect{coordinate(), coordinate(), coordinate(), coordinate()};
        const int radius = coordinate();
        const int width = coordinate();
        const Color color{in.ConsumeIntegral<std::uint8_t>(), 1, 2};
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
            case 0: fill_rounded_rect(s, rect, color, radius); break;
            case 1: draw_rounded_outline(s, rect, color, width, radius); break;
            case 2: draw_panel(s, rect, color, Color{3, 4, 5}, radius, width); break;
            default: draw_rect_focus(s, rect, color, coordinate(), width, radius); break;
        }
    }
    SDL_FreeSurface(s);

    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const std::size_t row = i / kPitch, col = i % kPitch;
        const bool inside = row >= kGuardRows && row < kGuardRows + kH && col < static_cast<std::size_t>(kW) * 4;
        FUZZ_CHECK(inside || buffer[i] == kCanary, "nothing written outside the surface");
    }
    return 0;
}
