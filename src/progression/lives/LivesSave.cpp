/*
 * Converts the lives record to and from JSON, and its dates between UTC instants and 64-bit binary
 * values.
 */
#include "src/progression/lives/LivesSave.h"

#include "engine/json/Json.h"

namespace KelvadoPuzzle {

std::string LivesSave::ToJson() const { return engine::json::ToJson(*this); }

engine::Result<LivesSave> LivesSave::FromJson(std::string_view json) {
    auto parsed = engine::json::Parse<LivesSave>(json, engine::json::Profile::Plain);
    if (!parsed) return engine::Error(parsed.error());
    if (!*parsed) return engine::Error("the record is empty");
    const LivesSave& save = **parsed;
    // The dates are decoded only to reject bad values; the results are dropped and the record
    // keeps its raw numbers.
    engine::FixedTimeZone utc(engine::TimeSpan::Zero());
    if (!FromBinaryToUtc(save.NewLifeDateBinary, utc) || !FromBinaryToUtc(save.InfiniteLivesDateBinary, utc))
        return engine::Error("a date value is outside the calendar");
    return save;
}

std::int64_t ToLocalBinary(engine::DateTime utcInstant, const engine::TimeZone& zone) {
    // The zero date has to stay 0, because a converted one would carry the local-time mark and no
    // longer read as "no date".
    if (utcInstant.IsZero()) return 0;
    // The ticks are labelled UTC whatever kind the argument has, so ToLocalTime shifts them from
    // UTC.
    engine::DateTime utc(utcInstant.Ticks(), engine::DateTimeKind::Utc);
    return engine::ToBinary(utc.ToLocalTime(zone), zone);
}

std::optional<engine::DateTime> FromBinaryToUtc(std::int64_t value, const engine::TimeZone& zone) {
    if (value == 0) return engine::DateTime();
    std::optional<engine::DateTime> read = engine::FromBinary(value, zone);
    if (!read) return std::nullopt;
    engine::DateTime utc = read->ToUniversalTime(zone);
    return engine::DateTime(utc.Ticks(), engine::DateTimeKind::Utc);
}

}  // namespace KelvadoPuzzle
