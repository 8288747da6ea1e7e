#pragma once
// Time zones as "the UTC offset at a given UTC instant", which is all that local/UTC conversion
// and the binary date form need. The system zone follows TZ and the zone database (daylight
// saving included); the fixed and callback zones serve tests and injected clocks.

#include <cstdint>
#include <functional>

#include "engine/util/TimeSpan.h"

namespace engine {

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // Local time minus UTC at the UTC instant given as ticks since 0001-01-01 00:00 UTC.
    virtual TimeSpan OffsetAt(std::int64_t utcTicks) const = 0;
};

// The machine's zone through localtime_r. The constructor calls tzset(), so a TZ set with
// setenv before constructing one takes effect.
class SystemTimeZone : public TimeZone {
public:
    SystemTimeZone();
    TimeSpan OffsetAt(std::int64_t utcTicks) const override;
};

class FixedTimeZone : public TimeZone {
public:
    explicit FixedTimeZone(TimeSpan offset) : _offset(offset) {}
    TimeSpan OffsetAt(std::int64_t) const override { return _offset; }

private:
    TimeSpan _offset;
};

// Any offset rule, e.g. `CallbackTimeZone([&clock](std::int64_t u) { return
// engine::TimeSpan(clock.UtcOffsetTicksAt(u)); })` to follow an injected wall clock.
class CallbackTimeZone : public TimeZone {
public:
    explicit CallbackTimeZone(std::function<TimeSpan(std::int64_t)> rule) : _rule(std::move(rule)) {}
    TimeSpan OffsetAt(std::int64_t utcTicks) const override { return _rule(utcTicks); }

private:
    std::function<TimeSpan(std::int64_t)> _rule;
};

}  // namespace engine
