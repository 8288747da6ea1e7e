#pragma once
// The wall clock: "now" in UTC and the local UTC offset at any instant. Everything that reads
// the date reads it from here, so tests can set the date and the time zone.

#include <cstdint>
#include <functional>

#include "engine/core/Ticks.h"

namespace engine {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t UtcNowTicks() const = 0;
    // Local time minus UTC at the given UTC instant, in ticks (daylight saving included).
    virtual std::int64_t UtcOffsetTicksAt(std::int64_t utcTicks) const = 0;

    std::int64_t LocalNowTicks() const;
    std::int64_t UtcOffsetTicksNow() const { return UtcOffsetTicksAt(UtcNowTicks()); }
    std::int64_t UnixSecondsNow() const;
};

// The machine's clock and time zone (TZ and the system zone database).
class SystemWallClock : public WallClock {
public:
    std::int64_t UtcNowTicks() const override;
    std::int64_t UtcOffsetTicksAt(std::int64_t utcTicks) const override;
};

// A clock that only moves when told to; the offset is fixed or given by a rule.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(std::int64_t utcTicks = kUnixEpochTicks, std::int64_t offsetTicks = 0)
        : _utc(utcTicks), _offset(offsetTicks) {}
    std::int64_t UtcNowTicks() const override { return _utc; }
    std::int64_t UtcOffsetTicksAt(std::int64_t utcTicks) const override {
        return _offsetRule ? _offsetRule(utcTicks) : _offset;
    }
    void SetUtcNowTicks(std::int64_t ticks) { _utc = ticks; }
    void SetUnixSeconds(std::int64_t seconds) { _utc = kUnixEpochTicks + seconds * kTicksPerSecond; }
    void AdvanceSeconds(double seconds) { _utc += static_cast<std::int64_t>(seconds * kTicksPerSecond); }
    void SetOffsetTicks(std::int64_t offset) { _offset = offset; _offsetRule = nullptr; }
    void SetOffsetRule(std::function<std::int64_t(std::int64_t)> rule) { _offsetRule = std::move(rule); }

private:
    std::int64_t _utc;
    std::int64_t _offset;
    std::function<std::int64_t(std::int64_t)> _offsetRule;
};

}  // namespace engine
