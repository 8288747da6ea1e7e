// The run's simulated wall clock: where it starts, how far each frame moves it, and the local
// offset it gives (UTC, or the zone TZ names at the simulated date).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/FrameClock.h"

namespace {

using kelvado_app::FrameClock;

constexpr std::int64_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr std::int64_t kHour = 3600 * engine::kTicksPerSecond;

std::int64_t TicksOf(std::int64_t unixSeconds) { return engine::kUnixEpochTicks + unixSeconds * engine::kTicksPerSecond; }

// Sets TZ for one test and puts the previous value back.
class ZoneOverride {
public:
    explicit ZoneOverride(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        if (zone) ::setenv("TZ", zone, 1);
        else ::unsetenv("TZ");
    }
    ~ZoneOverride() {
        if (_old) ::setenv("TZ", _old->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> _old;
};

TEST(FrameClock, TheWallClockStartsAtTheInstantAndMovesByTheFixedFrameTime) {
    FrameClock clock(0.02, kStart);
    ASSERT_TRUE(clock.wallClock());
    EXPECT_EQ(clock.wallClock()->UtcNowTicks(), TicksOf(kStart));
    for (int i = 0; i < 150; ++i) EXPECT_FLOAT_EQ(clock.NextFrame(), 0.02f);
    // Exactly 3 s: whole ticks per frame, no drift from the float frame time.
    EXPECT_EQ(clock.wallClock()->UtcNowTicks(), TicksOf(kStart + 3));
    EXPECT_FLOAT_EQ(clock.NextQuitFrame(), 0.02f);
    EXPECT_EQ(clock.wallClock()->UtcNowTicks(), TicksOf(kStart + 3) + 200'000);
}

TEST(FrameClock, WithoutAFixedFrameTimeTheWallClockMovesByTheRealFrameTime) {
    FrameClock clock(std::nullopt, kStart);
    double total = 0;
    for (int i = 0; i < 3; ++i) total += clock.NextFrame();
    EXPECT_GT(total, 0.04);  // paced at about 60 frames per second
    EXPECT_NEAR(static_cast<double>(clock.wallClock()->UtcNowTicks() - TicksOf(kStart)) / engine::kTicksPerSecond,
                total, 1e-5);
}

TEST(FrameClock, WithoutAStartInstantTheAppKeepsTheMachineClock) {
    EXPECT_FALSE(FrameClock(0.02, std::nullopt).wallClock());
}

TEST(FrameClock, TheLocalOffsetIsUtcUnlessTzNamesAZone) {
    constexpr std::int64_t kJuly = 1783036800;  // 2026-07-03 00:00:00 UTC
    {
        ZoneOverride zone(nullptr);
        auto clock = kelvado_app::SimulatedWallClock(kStart);
        EXPECT_EQ(clock->UtcOffsetTicksNow(), 0);
        EXPECT_EQ(clock->UtcOffsetTicksAt(TicksOf(kJuly)), 0);
    }
    {
        // Central European time: +1 h in winter, +2 h in summer, at the simulated date.
        ZoneOverride zone("CET-1CEST,M3.5.0,M10.5.0/3");
        auto clock = kelvado_app::SimulatedWallClock(kStart);
        EXPECT_EQ(clock->UtcOffsetTicksNow(), kHour);
        EXPECT_EQ(clock->UtcOffsetTicksAt(TicksOf(kJuly)), 2 * kHour);
    }
}

}  // namespace
