// The frame-rate limiters of the desktop loop and of the browser's callbacks.
#include "frame_pacing.h"

namespace larnivo {

// --- frame clock ------------------------------------------------------------------

FrameClock::FrameClock(Counter counter, Uint64 frequency, Sleeper sleep)
    : counter_(counter ? std::move(counter) : Counter([] { return SDL_GetPerformanceCounter(); })),
      frequency_(frequency ? frequency : SDL_GetPerformanceFrequency()),
      sleep_(sleep ? std::move(sleep) : Sleeper([](Uint32 ms) { SDL_Delay(ms); })) {}

void FrameClock::tick(int fps) {
    const Uint64 n = static_cast<Uint64>(fps > 0 ? fps : 1);
    const Uint64 frame = (frequency_ + n - 1) / n;  // rounded up: never a frame too many
    Uint64 now = counter_();
    if (!due_) {
        due_ = now + frame;
        return;
    }
    if (now < *due_) {
        const Uint64 rest = *due_ - now;
        sleep_(static_cast<Uint32>((rest * 1000 + frequency_ - 1) / frequency_));
        now = counter_();
    }
    // The next frame is due one period after this one was, so that the
    // sleep's own lateness does not add up; far behind, start afresh.
    *due_ = now - *due_ > frame ? now + frame : *due_ + frame;
}

// --- frame pacing -----------------------------------------------------------------------

FramePacer::FramePacer(int fps) : interval_ms_(1000.0 / (fps > 0 ? fps : 1)) {}

bool FramePacer::should_run(double now_ms) {
    // Refresh times jitter; a frame up to a quarter interval early still
    // runs. The due time moves on by whole intervals, so the average rate
    // stays at or below the cap whatever the display's refresh rate.
    const double slack = interval_ms_ / 4;
    if (!next_due_ms_ || now_ms >= *next_due_ms_ + interval_ms_) {
        // First frame, or far behind (a hidden tab): start afresh, no burst.
        next_due_ms_ = now_ms + interval_ms_;
        return true;
    }
    if (now_ms < *next_due_ms_ - slack) return false;
    *next_due_ms_ += interval_ms_;
    return true;
}

}  // namespace larnivo
