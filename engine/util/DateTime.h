#pragma once
// Calendar instants as 100-nanosecond ticks since 0001-01-01 00:00, with a kind (unspecified,
// UTC or local), conversions between UTC and local time through a TimeZone, Unix seconds, and
// the 64-bit binary date form stored in saves. All conversions are integer-exact (never through
// a double), and arithmetic saturates at MinValue/MaxValue.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ticks.h"
#include "engine/util/TimeSpan.h"
#include "engine/util/TimeZone.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    // The zero date-time (0001-01-01 00:00, unspecified): what the binary value 0 ("no date") reads as.
    constexpr DateTime() = default;
    // Ticks outside [MinTicks, MaxTicks] are clamped.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks < MinTicks ? MinTicks : ticks > MaxTicks ? MaxTicks : ticks), _kind(kind) {}

    // A calendar date and time of day; asserts that the parts form a valid date.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

    // Whole seconds since 1970-01-01T00:00:00Z; the result is a UTC DateTime (clamped to range).
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
    // The instant's ticks read as UTC, in whole seconds (floor) since the Unix epoch.
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    bool IsZero() const { return _ticks == 0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // Same kind; the ticks move by the span (no zone rules: local times move on the local clock).
    DateTime Add(TimeSpan span) const;
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }

    // UTC and Unspecified are returned as UTC unchanged; Local is converted with the zone's offset
    // at that local time (in the repeated hour after a fall-back, the occurrence this value was
    // read from, else the later one; in a skipped hour, the offset before the change).
    DateTime ToUniversalTime(const TimeZone& zone) const;
    // Local is returned unchanged; UTC and Unspecified are read as UTC and shifted by the offset.
    DateTime ToLocalTime(const TimeZone& zone) const;

    // "yyyy-MM-ddTHH:mm:ss.fffffff", plus "Z" for UTC values.
    std::string ToIsoString() const;

    // Compares the ticks only, ignoring the kind.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }

private:
    friend std::int64_t ToBinary(const DateTime& value, const TimeZone& zone);
    friend std::optional<DateTime> FromBinary(std::int64_t value, const TimeZone& zone);
    static DateTime LocalFromUtcTicks(std::int64_t utcTicks, const TimeZone& zone);
    std::int64_t LocalToUtcTicks(const TimeZone& zone) const;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
    // Set on local times read from the first pass through a repeated (fall-back) hour, so that
    // converting back gives the same instant.
    bool _firstOfRepeatedHour = false;
};

// The 64-bit binary date form. Local values: bit 63 set and bits 0-61 holding the UTC instant
// (local minus the zone's offset at that moment; a negative instant wraps as 2^62 + ticks).
// UTC values: bit 62 set and the ticks. Unspecified values: the ticks as they are (0 = no date).
std::int64_t ToBinary(const DateTime& value, const TimeZone& zone);
// Reverses ToBinary; a local-marked value is converted to local time with the zone's offset at
// that instant. Fails on ticks outside the calendar range.
std::optional<DateTime> FromBinary(std::int64_t value, const TimeZone& zone);

}  // namespace engine
