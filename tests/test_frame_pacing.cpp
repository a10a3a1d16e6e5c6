// The two frame-rate limiters: the desktop loop's clock and the browser's
// pacer of display-refresh callbacks, against fake time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/frame_pacing.h"

using namespace larnivo;

namespace {

TEST(FrameClock, NeverMoreThanTheCapAndNoBurstAfterAStall) {
    // A fake counter in microseconds; the sleep of the clock advances it by
    // what was asked and, like a real sleep, up to 2 ms more.
    std::uint64_t now = 1000000;
    int overshoot = 0;
    FrameClock clock([&] { return static_cast<Uint64>(now); }, 1000000,
                     [&](Uint32 ms) { now += ms * 1000ull + static_cast<std::uint64_t>(overshoot++ % 3) * 1000; });
    std::vector<std::uint64_t> ticks;
    for (int i = 0; i < 601; ++i) {
        clock.tick(60);
        ticks.push_back(now);
        now += 3000;  // the frame's own work
    }
    const double seconds = static_cast<double>(ticks.back() - ticks.front()) / 1e6;
    const double fps = 600 / seconds;
    EXPECT_LE(fps, 60.0);
    EXPECT_GT(fps, 59.0) << "the sleep's lateness is not added up frame after frame";

    // A stall of a second: the next frames come one period apart, not at once.
    now += 1000000;
    clock.tick(60);
    const std::uint64_t after_stall = now;
    now += 1000;
    clock.tick(60);
    EXPECT_GE(now - after_stall, 16000u);
}

TEST(WebFramePacer, AtMostSixtyFramesASecondAtAnyRefreshRate) {
    struct Case {
        double refresh_hz;
        int min_frames, max_frames;  // over ten seconds
    };
    const std::vector<Case> cases = {
        {30, 300, 301}, {60, 600, 601}, {75, 595, 601}, {120, 595, 601}, {144, 595, 601}, {240, 595, 601},
    };
    for (const auto& c : cases) {
        FramePacer pacer(60);
        int frames = 0;
        const double period = 1000.0 / c.refresh_hz;
        for (int i = 0; period * i < 10000.0; ++i) frames += pacer.should_run(1000.0 + period * i) ? 1 : 0;
        EXPECT_GE(frames, c.min_frames) << c.refresh_hz << " Hz";
        EXPECT_LE(frames, c.max_frames) << c.refresh_hz << " Hz";
    }
}

TEST(WebFramePacer, JitterAt60HzLosesNoFrameAndAGapMakesNoBurst) {
    FramePacer pacer(60);
    int frames = 0;
    for (int i = 0; i < 600; ++i) {
        const double jitter = (i % 3 == 0) ? 2.0 : (i % 3 == 1 ? -2.0 : 0.0);
        frames += pacer.should_run(1000.0 / 60 * i + jitter) ? 1 : 0;
    }
    EXPECT_EQ(frames, 600);
    // A hidden tab gets no callbacks for seconds; afterwards the frames go on
    // at the usual rate instead of catching up.
    int after_gap = 0;
    for (int i = 0; i < 12; ++i) after_gap += pacer.should_run(20000.0 + 1000.0 / 120 * i) ? 1 : 0;
    EXPECT_EQ(after_gap, 6);
}

}  // namespace
