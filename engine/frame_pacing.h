// The two frame-rate limiters, one per kind of loop: FrameClock waits in a
// loop that owns the thread (the desktop), FramePacer skips the callbacks
// of a loop that the browser drives once per display refresh.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

namespace larnivo {

// Caps a loop at a number of frames per second. Frames are due one period
// apart, the period rounded up to the counter's unit, and the wait rounded
// up to whole milliseconds, so the loop never runs faster than the cap; a
// loop that fell behind by more than a frame starts afresh instead of
// catching up in a burst.
class FrameClock {
public:
    using Counter = std::function<Uint64()>;
    using Sleeper = std::function<void(Uint32 ms)>;
    // Defaults: SDL's performance counter and SDL_Delay.
    FrameClock(Counter counter = {}, Uint64 frequency = 0, Sleeper sleep = {});
    void tick(int fps);

private:
    Counter counter_;
    Uint64 frequency_;
    Sleeper sleep_;
    std::optional<Uint64> due_;
};

// Caps the browser's frame callbacks (one per display refresh, which may be
// faster than 60 Hz) at a number of frames per second: a callback that comes
// too early is skipped. Times are in milliseconds.
class FramePacer {
public:
    explicit FramePacer(int fps);
    // Whether a frame should run at this time; counts it when it does.
    bool should_run(double now_ms);

private:
    double interval_ms_;
    std::optional<double> next_due_ms_;
};

}  // namespace larnivo
