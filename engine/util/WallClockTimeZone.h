#pragma once
// The time zone of the app's wall clock, so date conversions follow an injected clock.

#include "engine/core/WallClock.h"
#include "engine/util/TimeZone.h"

namespace engine {

class WallClockTimeZone : public TimeZone {
public:
    explicit WallClockTimeZone(const WallClock& clock) : _clock(clock) {}
    TimeSpan OffsetAt(std::int64_t utcTicks) const override { return TimeSpan(_clock.UtcOffsetTicksAt(utcTicks)); }

private:
    const WallClock& _clock;
};

}  // namespace engine
