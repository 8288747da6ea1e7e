#pragma once
// The time unit shared by the wall clock and the calendar: 100-nanosecond ticks since
// 0001-01-01 00:00:00.

#include <cstdint>

namespace engine {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01 00:00:00 UTC, the origin of Unix seconds.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace engine
