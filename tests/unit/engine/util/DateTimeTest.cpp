/*
 * Checks tick-based time spans and dates, conversion between UTC and local time, and a 64-bit
 * binary form of a date. A tick is 100 ns, counted from 0001-01-01. Zones map a UTC tick to an
 * offset; the tests use fixed offsets, a rule callback, the system database and an adjustable
 * clock. The round-trip tests use the same zone both ways, because a local date is stored as UTC
 * ticks and gets its offset back on reading.
 */
#include "engine/util/WallClockTimeZone.h"
#include "engine/util/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

constexpr std::int64_t kTicks2024 = 638'396'640'000'000'000;  // 2024-01-01T00:00:00Z
constexpr std::int64_t kHour = TimeSpan::TicksPerHour;

// Central European rules for 2024 only: +1 h, +2 h from 2024-03-31 01:00 UTC to
// 2024-10-27 01:00 UTC. Enough to test both changes without the zone database.
const std::int64_t kSpringForwardUtc = DateTime::FromParts(2024, 3, 31, 1, 0, 0).Ticks();
const std::int64_t kFallBackUtc = DateTime::FromParts(2024, 10, 27, 1, 0, 0).Ticks();

// The summer interval is half-open: the tick at 01:00 UTC on 31 March already gets +2 h, and the
// tick at 01:00 UTC on 27 October already gets +1 h.
engine::CallbackTimeZone CentralEurope2024() {
    return engine::CallbackTimeZone([](std::int64_t utc) {
        bool summer = utc >= kSpringForwardUtc && utc < kFallBackUtc;
        return TimeSpan(summer ? 2 * kHour : kHour);
    });
}

TEST(TimeSpan, ComponentsTruncateTowardZero) {
    // 26 h is 1 day and 2 h, so the component getters give the remainder within the next larger
    // unit, while TotalHours gives the whole length.
    TimeSpan span = TimeSpan::FromSeconds(26 * 3600 + 5 * 60 + 7.25);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 5);
    EXPECT_EQ(span.Seconds(), 7);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26 + 5 / 60.0 + 7.25 / 3600);

    TimeSpan negative = TimeSpan::FromSeconds(-90.5);
    EXPECT_EQ(negative.Ticks(), -905'000'000);
    // Each part carries the sign: -90.5 s is -1 min and -30 s, with half a second left. Rounding
    // down would give -2 min instead.
    EXPECT_EQ(negative.Minutes(), -1);
    EXPECT_EQ(negative.Seconds(), -30);
    EXPECT_EQ(negative.Hours(), 0);
    EXPECT_EQ(static_cast<int>(negative.TotalHours()), 0);
    EXPECT_DOUBLE_EQ(negative.TotalSeconds(), -90.5);
}

TEST(TimeSpan, ConversionsAndArithmeticSaturate) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);
    EXPECT_EQ(TimeSpan::FromSeconds(0.00000019).Ticks(), 1);  // truncated to whole ticks
    EXPECT_EQ(TimeSpan::FromSeconds(1e30), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromSeconds(-1e30), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan(0, 20, 0) - TimeSpan(0, 0, 1), TimeSpan(0, 19, 59));
    EXPECT_LT(TimeSpan(-1), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
}

TEST(DateTime, KnownTicksAndCalendarParts) {
    DateTime newYear = DateTime::FromParts(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(newYear.Ticks(), kTicks2024);
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), engine::kUnixEpochTicks);
    // The last millisecond holds 10,000 ticks, so 9,999 more reach the final tick of the year
    // 9999.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxTicks);

    DateTime leap = DateTime::FromParts(2024, 2, 29, 13, 45, 30, 123);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 45);
    EXPECT_EQ(leap.Second(), 30);
    EXPECT_EQ(leap.Millisecond(), 123);
    EXPECT_EQ(leap.ToIsoString(), "2024-02-29T13:45:30.1230000");
    EXPECT_EQ(newYear.ToIsoString(), "2024-01-01T00:00:00.0000000Z");
    DateTime lastDay = DateTime::FromParts(2000, 12, 31);
    EXPECT_EQ(lastDay.Month(), 12);
    EXPECT_EQ(lastDay.Day(), 31);
}

TEST(DateTime, UnixSecondsRoundTrip) {
    EXPECT_EQ(DateTime::FromUnixSeconds(1'704'067'200).Ticks(), kTicks2024);
    EXPECT_EQ(DateTime::FromUnixSeconds(1'704'067'200).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(kTicks2024).ToUnixSeconds(), 1'704'067'200);
    // Beyond 2038 stays exact in 64 bits.
    EXPECT_EQ(DateTime::FromUnixSeconds(4'102'444'800).ToUnixSeconds(), 4'102'444'800);
    EXPECT_EQ(DateTime(kTicks2024 + 9'999'999).ToUnixSeconds(), 1'704'067'200);  // floor
    EXPECT_EQ(DateTime(0).ToUnixSeconds(), -62'135'596'800);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'704'067'200'123).Millisecond(), 123);
}

TEST(DateTime, ArithmeticKeepsKindAndClampsToRange) {
    DateTime local(kTicks2024, DateTimeKind::Local);
    DateTime later = local + TimeSpan(0, 20, 0);
    EXPECT_EQ(later.Kind(), DateTimeKind::Local);
    EXPECT_EQ(later - local, TimeSpan(0, 20, 0));
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime() - TimeSpan(1), DateTime());
    EXPECT_LT(local, later);
}

TEST(DateTime, UtcAndLocalConversionUseTheOffsetAtThatInstant) {
    auto zone = CentralEurope2024();
    DateTime winterUtc(DateTime::FromParts(2024, 1, 15, 12, 0, 0).Ticks(), DateTimeKind::Utc);
    DateTime summerUtc(DateTime::FromParts(2024, 7, 15, 12, 0, 0).Ticks(), DateTimeKind::Utc);
    EXPECT_EQ(winterUtc.ToLocalTime(zone).Hour(), 13);
    EXPECT_EQ(summerUtc.ToLocalTime(zone).Hour(), 14);
    EXPECT_EQ(summerUtc.ToLocalTime(zone).Kind(), DateTimeKind::Local);
    EXPECT_EQ(summerUtc.ToLocalTime(zone).ToUniversalTime(zone).Ticks(), summerUtc.Ticks());
    // A local time in the skipped hour uses the offset before the change.
    DateTime skipped = DateTime::FromParts(2024, 3, 31, 2, 30, 0, 0, DateTimeKind::Local);
    // 02:30 minus the earlier offset of 1 h gives 01:30 UTC, half an hour after the change at
    // 01:00 UTC.
    EXPECT_EQ(skipped.ToUniversalTime(zone).Ticks(), kSpringForwardUtc + kHour / 2);
}

TEST(DateTimeBinary, KnownValues) {
    engine::FixedTimeZone utc(TimeSpan::Zero());
    engine::FixedTimeZone plusOne{TimeSpan(kHour)};
    // The top two bits hold the kind and the other 62 hold the ticks. A local date sets bit 63 and
    // stores UTC ticks, so the value is kTicks2024 - 2^63.
    EXPECT_EQ(engine::ToBinary(DateTime(kTicks2024, DateTimeKind::Local), utc), -8'584'975'396'854'775'808);
    // An hour later on a clock that is an hour ahead is the same instant, hence the same value.
    EXPECT_EQ(engine::ToBinary(DateTime(kTicks2024 + kHour, DateTimeKind::Local), plusOne), -8'584'975'396'854'775'808);
    // A UTC date sets bit 62 instead: 2^62 + kTicks2024. The zone plays no part.
    EXPECT_EQ(engine::ToBinary(DateTime(kTicks2024, DateTimeKind::Utc), plusOne), 5'250'082'658'427'387'904);
    EXPECT_EQ(engine::ToBinary(DateTime(kTicks2024), plusOne), kTicks2024);
    EXPECT_EQ(engine::ToBinary(DateTime(), plusOne), 0);

    auto local = engine::FromBinary(-8'584'975'396'854'775'808, plusOne);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->Kind(), DateTimeKind::Local);
    EXPECT_EQ(local->Ticks(), kTicks2024 + kHour);

    auto asUtc = engine::FromBinary(5'250'082'658'427'387'904, plusOne);
    ASSERT_TRUE(asUtc.has_value());
    EXPECT_EQ(asUtc->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(asUtc->Ticks(), kTicks2024);

    auto noDate = engine::FromBinary(0, plusOne);
    ASSERT_TRUE(noDate.has_value());
    EXPECT_TRUE(noDate->IsZero());
    EXPECT_EQ(noDate->Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeBinary, RejectsTicksOutsideTheCalendar) {
    engine::FixedTimeZone utc(TimeSpan::Zero());
    EXPECT_FALSE(engine::FromBinary(DateTime::MaxTicks + 1, utc).has_value());
    // The tick field here is all ones, 2^62 - 1, which lies above MaxTicks.
    EXPECT_FALSE(engine::FromBinary(static_cast<std::int64_t>(0x7FFF'FFFF'FFFF'FFFFLL), utc).has_value());
    // This is a local value whose tick field is 2^62 - 2^32. Read as wrapped, that is about 429 s
    // before tick 0, and an offset of zero cannot lift it back into range.
    EXPECT_FALSE(engine::FromBinary(static_cast<std::int64_t>(0xBFFF'FFFF'0000'0000ULL), utc).has_value());
}

TEST(DateTimeBinary, LocalTimeBeforeTickZeroWrapsAndReturns) {
    // Half an hour after the zero date in a zone east of UTC lies before the UTC tick 0.
    engine::FixedTimeZone plusOne{TimeSpan(kHour)};
    DateTime early(kHour / 2, DateTimeKind::Local);
    std::int64_t binary = engine::ToBinary(early, plusOne);
    // 00:30 local less 1 h is half an hour below zero. The 62-bit field wraps, so it holds 2^62
    // minus half an hour, beside the local flag in bit 63.
    EXPECT_EQ(static_cast<std::uint64_t>(binary),
              0x8000'0000'0000'0000ULL | (0x4000'0000'0000'0000ULL - static_cast<std::uint64_t>(kHour / 2)));
    auto back = engine::FromBinary(binary, plusOne);
    ASSERT_TRUE(back.has_value());
    // -30 min plus the offset of 1 h gives 00:30 again.
    EXPECT_EQ(back->Ticks(), kHour / 2);
}

// Every quarter hour through a change, the binary form of an instant reads back as a local time
// that writes back to exactly the same value; local times stay on the local clock.
void ExpectRoundTripAround(std::int64_t changeUtc, const engine::TimeZone& zone) {
    for (std::int64_t t = changeUtc - 3 * kHour; t <= changeUtc + 3 * kHour; t += kHour / 4) {
        // The expected value is built by hand from the UTC tick and the local flag, so FromBinary
        // is tested without relying on ToBinary.
        std::int64_t binary = static_cast<std::int64_t>(static_cast<std::uint64_t>(t) | 0x8000'0000'0000'0000ULL);
        auto local = engine::FromBinary(binary, zone);
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->Ticks(), t + zone.OffsetAt(t).Ticks());
        // In the repeated hour two instants share the same local ticks, so a DateTime must also
        // remember which one it came from for this check and the next to hold.
        EXPECT_EQ(engine::ToBinary(*local, zone), binary) << DateTime(t).ToIsoString();
        EXPECT_EQ(local->ToUniversalTime(zone).Ticks(), t);
    }
}

TEST(DateTimeBinary, RoundTripsAcrossDaylightSavingChangesWithARuleZone) {
    auto zone = CentralEurope2024();
    ExpectRoundTripAround(kSpringForwardUtc, zone);
    ExpectRoundTripAround(kFallBackUtc, zone);

    // 00:30 and 01:30 UTC on the fall-back day both read as 02:30 local and stay distinct.
    auto first = engine::FromBinary(engine::ToBinary(DateTime(kFallBackUtc - kHour / 2, DateTimeKind::Utc)
                                                         .ToLocalTime(zone), zone), zone);
    auto second = DateTime(kFallBackUtc + kHour / 2, DateTimeKind::Utc).ToLocalTime(zone);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Ticks(), second.Ticks());
    // Equal clock readings must still be written as instants one hour apart; otherwise saving a
    // date in the repeated hour could shift it.
    EXPECT_NE(engine::ToBinary(*first, zone), engine::ToBinary(second, zone));
}

// Sets TZ for the life of a test and restores it afterwards.
class ScopedTz {
public:
    // TZ belongs to the whole process, and tzset makes the C library read it again after the
    // change.
    explicit ScopedTz(const char* zone) {
        const char* old = std::getenv("TZ");
        // The text is copied first because setenv may invalidate the pointer that getenv returned.
        if (old) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTz() {
        // An unset TZ and an empty one mean different things, so the optional records whether
        // there was a value to restore.
        if (_old) setenv("TZ", _old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _old;
};

TEST(DateTimeBinary, RoundTripsAcrossDaylightSavingChangesWithTheSystemZone) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no zone database";
    ScopedTz tz("Europe/Berlin");
    engine::SystemTimeZone zone;
    EXPECT_EQ(zone.OffsetAt(kTicks2024), TimeSpan(kHour));
    EXPECT_EQ(zone.OffsetAt(kSpringForwardUtc - 1), TimeSpan(kHour));
    EXPECT_EQ(zone.OffsetAt(kSpringForwardUtc), TimeSpan(2 * kHour));
    EXPECT_EQ(zone.OffsetAt(kFallBackUtc), TimeSpan(kHour));
    ExpectRoundTripAround(kSpringForwardUtc, zone);
    ExpectRoundTripAround(kFallBackUtc, zone);
    // The zero date is far outside the rules of the database and still converts.
    EXPECT_TRUE(engine::FromBinary(engine::ToBinary(DateTime(0, DateTimeKind::Local), zone), zone).has_value());
}

}  // namespace

namespace {

TEST(WallClockTimeZoneTest, FollowsTheInjectedClock) {
    engine::ManualWallClock clock(engine::kUnixEpochTicks, 2 * engine::kTicksPerSecond * 3600);
    engine::WallClockTimeZone zone(clock);
    EXPECT_EQ(zone.OffsetAt(0).Ticks(), 2 * engine::kTicksPerSecond * 3600);
    // The zone already exists when the offset changes and still reports the new one, so it follows
    // the clock instead of keeping a copy. -1800 s is -30 min.
    clock.SetOffsetTicks(-engine::kTicksPerSecond * 1800);
    EXPECT_EQ(zone.OffsetAt(0).TotalMinutes(), -30);
}

}  // namespace
