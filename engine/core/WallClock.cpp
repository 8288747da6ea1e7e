/*
 * Derives local time and Unix seconds from a clock's two virtual readings, and supplies those
 * readings from the system clock and time zone.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t WallClock::LocalNowTicks() const {
    // One reading serves both terms, so the offset belongs to the very instant it is added to.
    std::int64_t utc = UtcNowTicks();
    return utc + UtcOffsetTicksAt(utc);
}

std::int64_t WallClock::UnixSecondsNow() const {
    // One tick before 1970 gives -1, not 0.
    std::int64_t since = UtcNowTicks() - kUnixEpochTicks;
    // Floor division so instants before 1970 round down like the original's conversion.
    return since >= 0 ? since / kTicksPerSecond : -((-since + kTicksPerSecond - 1) / kTicksPerSecond);
}

std::int64_t SystemWallClock::UtcNowTicks() const {
    using namespace std::chrono;
    auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // A microsecond is ten ticks.
    return kUnixEpochTicks + us * 10;
}

std::int64_t SystemWallClock::UtcOffsetTicksAt(std::int64_t utcTicks) const {
    std::int64_t unixSeconds = (utcTicks - kUnixEpochTicks) / kTicksPerSecond;
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A time that cannot be converted counts as UTC.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace engine
