/*
 * Gets the UTC offset in force at a given instant from the C library.
 */
#include "engine/util/TimeZone.h"

#include <time.h>

#include "engine/core/Ticks.h"

namespace engine {
namespace {

// Rounds down, where plain division rounds toward zero: one tick before the epoch belongs to
// second -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

SystemTimeZone::SystemTimeZone() { tzset(); }

TimeSpan SystemTimeZone::OffsetAt(std::int64_t utcTicks) const {
    time_t seconds = static_cast<time_t>(FloorDiv(utcTicks - kUnixEpochTicks, TimeSpan::TicksPerSecond));
    struct tm parts {};
    if (localtime_r(&seconds, &parts) == nullptr) return TimeSpan::Zero();
    return TimeSpan(static_cast<std::int64_t>(parts.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

}  // namespace engine
