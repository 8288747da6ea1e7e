#pragma once
// The persisted lives record under the preference key "LivesData" (the cloud save reads the
// same record). Dates are 64-bit binary date values: bit 63 marks local time and bits 0-61
// hold the UTC instant in 100-nanosecond ticks since 0001-01-01; 0 means no date.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/json/Record.h"
#include "engine/util/DateTime.h"
#include "engine/util/TimeZone.h"

namespace KelvadoPuzzle {

struct LivesSave {
    int LivesCount = 0;
    std::int64_t NewLifeDateBinary = 0;
    bool InfiniteLives = false;
    std::int64_t InfiniteLivesDateBinary = 0;

    std::string ToJson() const;
    // Fails when the text is not a readable record (malformed JSON, wrong member types, or a
    // date value outside the calendar).
    static engine::Result<LivesSave> FromJson(std::string_view json);

    bool operator==(const LivesSave&) const = default;
};
KELVADO_JSON_RECORD(LivesSave, JSON_FIELD(LivesCount), JSON_FIELD(NewLifeDateBinary), JSON_FIELD(InfiniteLives),
                    JSON_FIELD(InfiniteLivesDateBinary));

// A UTC instant as a local-marked binary date value (0 for the zero date).
std::int64_t ToLocalBinary(engine::DateTime utcInstant, const engine::TimeZone& zone);
// A binary date value back to a UTC instant; local-, UTC- and unmarked values are accepted,
// 0 reads as the zero date. Absent for values outside the calendar.
std::optional<engine::DateTime> FromBinaryToUtc(std::int64_t value, const engine::TimeZone& zone);

}  // namespace KelvadoPuzzle
