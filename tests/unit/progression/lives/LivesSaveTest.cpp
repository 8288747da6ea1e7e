/*
 * Checks how a lives record and its dates survive storage. A record goes to JSON text and back,
 * and a date goes from UTC to a signed 64-bit number and back through a time zone. The zones are
 * fixed or scripted, so no result depends on the machine's own.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/util/TimeZone.h"
#include "src/progression/lives/LivesSave.h"

namespace KelvadoPuzzle {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// Bit 63 is the sign bit of the stored number, so a marked date prints as a negative value.
constexpr std::uint64_t kLocalMark = 1ull << 63;

TEST(LivesSave, WritesTheMembersInOrderWithExactBinaryDates) {
    LivesSave save{3, -8585000000000000000ll, true, 0};
    EXPECT_EQ(save.ToJson(),
              "{\"LivesCount\":3,\"NewLifeDateBinary\":-8585000000000000000,\"InfiniteLives\":true,"
              "\"InfiniteLivesDateBinary\":0}");
    auto back = LivesSave::FromJson(save.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, save);
}

TEST(LivesSave, LocalDatesCarryTheLocalMarkAndTheUtcInstant) {
    engine::FixedTimeZone zone(TimeSpan(2, 0, 0));
    const DateTime utc = DateTime::FromParts(2024, 6, 1, 10, 30, 0, 0, engine::DateTimeKind::Utc);
    const std::int64_t binary = ToLocalBinary(utc, zone);
    EXPECT_EQ(static_cast<std::uint64_t>(binary), kLocalMark | static_cast<std::uint64_t>(utc.Ticks()));
    EXPECT_EQ(FromBinaryToUtc(binary, zone)->Ticks(), utc.Ticks());
    // An unset date stays plain 0, without the mark.
    EXPECT_EQ(ToLocalBinary(DateTime(), zone), 0);
    EXPECT_TRUE(FromBinaryToUtc(0, zone)->IsZero());
}

TEST(LivesSave, TheRepeatedHourAfterAFallBackRoundTripsToTheSameInstant) {
    // UTC+2 until 2024-10-27 01:00 UTC, UTC+1 after: local 02:00-03:00 happens twice.
    const std::int64_t change = DateTime::FromParts(2024, 10, 27, 1, 0, 0).Ticks();
    // Minutes -30 and 30 are 00:30 and 01:30 UTC, and both read 02:30 on the local clock, so only
    // the UTC ticks in the number tell them apart.
    engine::CallbackTimeZone zone([change](std::int64_t u) { return TimeSpan(u < change ? 2 : 1, 0, 0); });
    for (std::int64_t minutes : {-30, 30}) {
        const DateTime utc(change + minutes * TimeSpan::TicksPerMinute, engine::DateTimeKind::Utc);
        EXPECT_EQ(FromBinaryToUtc(ToLocalBinary(utc, zone), zone)->Ticks(), utc.Ticks()) << minutes;
    }
}

TEST(LivesSave, OtherDateKindsAreAcceptedOnReading) {
    engine::FixedTimeZone zone(TimeSpan(5, 0, 0));
    const std::int64_t ticks = DateTime::FromParts(2024, 1, 2, 3, 4, 5).Ticks();
    // Bit 62 marks a UTC date; its ticks come back without the zone's five hours.
    const std::int64_t utcMarked = static_cast<std::int64_t>((1ull << 62) | static_cast<std::uint64_t>(ticks));
    EXPECT_EQ(FromBinaryToUtc(utcMarked, zone)->Ticks(), ticks);
}

TEST(LivesSave, RejectsMalformedTextWrongTypesAndImpossibleDates) {
    EXPECT_FALSE(LivesSave::FromJson("not json"));
    EXPECT_FALSE(LivesSave::FromJson("{\"LivesCount\":\"3\"}"));
    EXPECT_FALSE(LivesSave::FromJson(""));
    // The number lies just below 2^62, so neither mark bit is set and it is refused as a tick
    // count, though its type is right.
    EXPECT_FALSE(LivesSave::FromJson("{\"LivesCount\":3,\"NewLifeDateBinary\":4611686018427387000}"));
    auto partial = LivesSave::FromJson("{\"LivesCount\":2}");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->LivesCount, 2);
}

}  // namespace
}  // namespace KelvadoPuzzle
