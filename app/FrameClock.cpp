#include "app/FrameClock.h"

#include <cmath>
#include <cstdlib>
#include <thread>
#include <time.h>

namespace kelvado_app {

std::shared_ptr<engine::ManualWallClock> SimulatedWallClock(std::int64_t unixSeconds) {
    auto clock = std::make_shared<engine::ManualWallClock>();
    clock->SetUnixSeconds(unixSeconds);
    const char* zone = std::getenv("TZ");
    if (zone && zone[0]) {
        ::tzset();
        clock->SetOffsetRule(
            [](std::int64_t utcTicks) { return engine::SystemWallClock().UtcOffsetTicksAt(utcTicks); });
    }
    return clock;
}

FrameClock::FrameClock(std::optional<double> fixedDt, std::optional<std::int64_t> wallClockStart)
    : _fixedDt(fixedDt) {
    if (wallClockStart) _wallClock = SimulatedWallClock(*wallClockStart);
}

float FrameClock::NextFrame() { return Advance(_fixedDt ? *_fixedDt : Paced()); }

float FrameClock::NextQuitFrame() {
    double real = Paced();
    return Advance(_fixedDt ? *_fixedDt : real);
}

// Waits for the next frame at about 60 per second (the window's vsync may pace it too) and
// returns the real time since the last one.
double FrameClock::Paced() {
    std::this_thread::sleep_until(_last + std::chrono::microseconds(16667));
    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - _last).count();
    _last = now;
    return real;
}

// Whole ticks, rounded, so a fixed frame time of 0.02 s moves the wall clock by exactly 0.02 s.
float FrameClock::Advance(double seconds) {
    if (_wallClock) {
        std::int64_t ticks = std::llround(seconds * engine::kTicksPerSecond);
        _wallClock->SetUtcNowTicks(_wallClock->UtcNowTicks() + ticks);
    }
    return static_cast<float>(seconds);
}

}  // namespace kelvado_app
