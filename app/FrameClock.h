#pragma once
// The run's clocks. Every frame's time comes from here: the fixed frame time of --fixed-dt, or
// the real time since the last frame after pacing the loop to about 60 frames per second. With
// --wall-clock the game's wall clock is simulated here too: it starts at the given instant and
// moves on by exactly each frame's time, so two runs with the same options see the same dates.
// The frame pacing below is the only place of the game that reads the machine's clock (besides
// the engine's system wall clock, used when no start instant is given).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/WallClock.h"

namespace kelvado_app {

// The local offset of a simulated wall clock: the zone named by TZ when it is set (daylight
// saving included, at the simulated instant), otherwise UTC, so a run does not depend on the
// machine's configured zone.
std::shared_ptr<engine::ManualWallClock> SimulatedWallClock(std::int64_t unixSeconds);

class FrameClock {
public:
    FrameClock(std::optional<double> fixedDt, std::optional<std::int64_t> wallClockStart);

    // The clock to install on the app; null without a start instant (the app keeps the
    // machine's clock).
    std::shared_ptr<engine::WallClock> wallClock() const { return _wallClock; }

    // The time of the next frame: the fixed frame time, or the paced real time.
    float NextFrame();
    // Frames after the quit callbacks are paced even with a fixed frame time, so the transfers
    // they wait for get real time; they still advance the game by the fixed time when given.
    float NextQuitFrame();
    // Starts pacing afresh (time spent loading or writing the exit dumps is not a frame).
    void RestartPacing() { _last = Clock::now(); }

private:
    using Clock = std::chrono::steady_clock;

    double Paced();
    float Advance(double seconds);

    std::optional<double> _fixedDt;
    std::shared_ptr<engine::ManualWallClock> _wallClock;
    Clock::time_point _last = Clock::now();
};

}  // namespace kelvado_app
