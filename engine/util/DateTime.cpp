/*
 * Converts between tick counts, calendar dates, Unix times, local times and a 64-bit binary form.
 * Ticks count from the start of year 1, and the calendar fields are computed from them on demand.
 * Local conversions go through LocalFromUtcTicks and LocalToUtcTicks, which must agree on how a
 * repeated hour is marked and resolved. The binary form stores local values as UTC instants and so
 * relies on the same pair.
 */
#include "engine/util/DateTime.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace engine {
namespace {

// Days before each month, with the year's length as entry 13, so entry m minus entry m - 1 is the
// length of month m.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;

// The top two bits hold the kind and the lower 62 the ticks; neither bit set means Unspecified.
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t kUtcMask = 0x4000'0000'0000'0000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;

// Far enough around a local time that both candidate offsets of a zone change are seen, given
// that offsets stay within +-14 h and a zone does not change twice within 36 hours.
constexpr std::int64_t kProbeTicks = 18 * TimeSpan::TicksPerHour;

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

struct DateParts {
    int year, month, day;
};

// Peels off 400, 100, 4 and 1 year blocks in turn. Day 730179 gives 4, 3, 24 and 3, so the year is
// 1600 + 300 + 96 + 3 + 1 = 2000, with day 60 left: March 1.
DateParts PartsFromTicks(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The last 100-year block of a 400-year cycle is a day longer, so that final day (146096 /
    // 36524) would yield 4.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    // The same for December 31 of a leap year: 1460 / 365 is 4, but the day belongs to the block's
    // fourth year.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int month = 1;
    while (n >= days[month]) ++month;
    return {year, month, static_cast<int>(n - days[month - 1] + 1)};
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
    // Ranges are checked by assert only, so callers must pass a valid date even where NDEBUG
    // removes the checks.
    assert(year >= 1 && year <= 9999 && month >= 1 && month <= 12);
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    assert(day >= 1 && day <= days[month] - days[month - 1]);
    assert(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60);
    assert(millisecond >= 0 && millisecond < 1000);
    std::int64_t y = year - 1;
    // Whole years before this one, plus their leap days, plus the days into this year. For
    // 2000-03-01: 729635 + 499 - 19 + 4 + 60 + 1 - 1 = 730179.
    std::int64_t dayNumber = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    std::int64_t ticks = dayNumber * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                         millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    constexpr std::int64_t kMinSeconds = -kUnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr std::int64_t kMaxSeconds = (MaxTicks - kUnixEpochTicks) / TimeSpan::TicksPerSecond;
    // Clamped before the multiplication, which could otherwise overflow; input out of range
    // becomes the first or last representable second.
    if (seconds < kMinSeconds) seconds = kMinSeconds;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    return DateTime(kUnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t kMin = -kUnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr std::int64_t kMax = (MaxTicks - kUnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    if (milliseconds < kMin) milliseconds = kMin;
    if (milliseconds > kMax) milliseconds = kMax;
    return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

// Ticks are never negative, so truncating the tick count is a floor.
std::int64_t DateTime::ToUnixSeconds() const {
    // Each side is divided on its own, so one tick before the epoch gives -1; dividing the signed
    // difference would truncate to 0.
    return _ticks / TimeSpan::TicksPerSecond - kUnixEpochTicks / TimeSpan::TicksPerSecond;
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    return _ticks / TimeSpan::TicksPerMillisecond - kUnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

int DateTime::Year() const { return PartsFromTicks(_ticks).year; }
int DateTime::Month() const { return PartsFromTicks(_ticks).month; }
int DateTime::Day() const { return PartsFromTicks(_ticks).day; }

// The result is built from the sum and the kind alone, so the repeated-hour mark is not passed on.
DateTime DateTime::Add(TimeSpan span) const { return DateTime(SaturatingAddTicks(_ticks, span.Ticks()), _kind); }

DateTime DateTime::LocalFromUtcTicks(std::int64_t utcTicks, const TimeZone& zone) {
    std::int64_t local = SaturatingAddTicks(utcTicks, zone.OffsetAt(utcTicks).Ticks());
    DateTime result(local, DateTimeKind::Local);
    // The same local time is also reached from another instant when the clock was set back.
    std::int64_t before = local - zone.OffsetAt(local - kProbeTicks).Ticks();
    std::int64_t after = local - zone.OffsetAt(local + kProbeTicks).Ticks();
    // A candidate counts only if the offset in force at that instant leads back to the same local
    // time.
    bool beforeValid = before + zone.OffsetAt(before).Ticks() == local;
    bool afterValid = after + zone.OffsetAt(after).Ticks() == local;
    // If +2 h becomes +1 h at 01:00 UTC, local 02:30 comes from both 00:30 and 01:30 UTC; only the
    // value made from 00:30 is marked.
    if (beforeValid && afterValid && before != after) result._firstOfRepeatedHour = utcTicks == std::min(before, after);
    return result;
}

std::int64_t DateTime::LocalToUtcTicks(const TimeZone& zone) const {
    std::int64_t offsetBefore = zone.OffsetAt(_ticks - kProbeTicks).Ticks();
    std::int64_t offsetAfter = zone.OffsetAt(_ticks + kProbeTicks).Ticks();
    std::int64_t before = _ticks - offsetBefore;
    std::int64_t after = _ticks - offsetAfter;
    bool beforeValid = zone.OffsetAt(before).Ticks() == offsetBefore;
    bool afterValid = zone.OffsetAt(after).Ticks() == offsetAfter;
    // Both offsets fit either away from a change, where the candidates are equal, or in a repeated
    // hour, where the mark picks the earlier instant and an unmarked value means the later one.
    if (beforeValid && afterValid) {
        if (before == after) return before;
        return _firstOfRepeatedHour ? std::min(before, after) : std::max(before, after);
    }
    if (afterValid) return after;
    // Valid only before the change, or in a skipped hour: the offset in force before the change.
    return before;
}

DateTime DateTime::ToUniversalTime(const TimeZone& zone) const {
    // An Unspecified value is taken as UTC already: its ticks stay and only the kind changes.
    // ToLocalTime reads it the same way.
    if (_kind != DateTimeKind::Local) return DateTime(_ticks, DateTimeKind::Utc);
    return DateTime(LocalToUtcTicks(zone), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime(const TimeZone& zone) const {
    if (_kind == DateTimeKind::Local) return *this;
    return LocalFromUtcTicks(_ticks, zone);
}

std::string DateTime::ToIsoString() const {
    DateParts d = PartsFromTicks(_ticks);
    char buf[48];
    // The fraction is the ticks within the second, padded to seven digits. Only UTC gets a suffix,
    // so Local and Unspecified values look alike.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", d.year, d.month, d.day, Hour(), Minute(),
                  Second(), static_cast<long long>(_ticks % TimeSpan::TicksPerSecond),
                  _kind == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

std::int64_t ToBinary(const DateTime& value, const TimeZone& zone) {
    switch (value._kind) {
        case DateTimeKind::Local: {
            // Stored as an instant, so reading it back in another zone gives that zone's local
            // time for the same moment.
            std::int64_t utc = value.LocalToUtcTicks(zone);
            // A local time near year 1 east of UTC lies before tick 0; it is kept modulo 2^62.
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalMask);
        }
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(value._ticks) | kUtcMask);
        case DateTimeKind::Unspecified:
            break;
    }
    return value._ticks;
}

std::optional<DateTime> FromBinary(std::int64_t value, const TimeZone& zone) {
    auto bits = static_cast<std::uint64_t>(value);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Tested before the UTC bit, so a value with both bits set is read as local.
    if ((bits & kLocalMask) != 0) {
        // Undoes the wrap in ToBinary: ticks in the last day below 2^62 stand for a small negative
        // count. Two hours before tick 0 is stored as 2^62 minus two hours.
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
        // The zone is only asked about instants in the supported range, so an outlying one uses
        // the offset at the nearest end.
        std::int64_t probe = ticks < DateTime::MinTicks ? DateTime::MinTicks
                             : ticks > DateTime::MaxTicks ? DateTime::MaxTicks
                                                          : ticks;
        std::int64_t local = ticks + zone.OffsetAt(probe).Ticks();
        if (local < DateTime::MinTicks || local > DateTime::MaxTicks) return std::nullopt;
        // The instant is out of range though its local time is not, for example -2 h at an offset
        // of +2 h, which is local tick 0. It is returned without the repeated-hour check.
        if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) return DateTime(local, DateTimeKind::Local);
        return DateTime::LocalFromUtcTicks(ticks, zone);
    }
    if (ticks > DateTime::MaxTicks) return std::nullopt;
    return DateTime(ticks, (bits & kUtcMask) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

}  // namespace engine
