// The lives record kept as text in the preference store ("LivesData"): read as the lives system
// reads it at start-up, then its dates turned into instants in a zone east and west of UTC.
// Properties: reading never throws; a readable record writes back to a text that reads as the
// same record.

#include <cstdint>
#include <string>

#include "engine/util/TimeZone.h"
#include "fuzz/FuzzSupport.h"
#include "src/progression/lives/LivesSave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace KelvadoPuzzle;
    static kelvado_fuzz::FuzzApp fuzzApp;
    engine::Result<LivesSave> read = LivesSave::FromJson(kelvado_fuzz::AsText(data, size));
    if (!read) return 0;

    for (int hours : {-12, 0, 14}) {
        engine::FixedTimeZone zone(engine::TimeSpan::FromHours(hours));
        // The lives system keeps a future refill date and writes it back in local time.
        if (auto due = FromBinaryToUtc(read->NewLifeDateBinary, zone)) ToLocalBinary(*due, zone);
        if (auto end = FromBinaryToUtc(read->InfiniteLivesDateBinary, zone)) ToLocalBinary(*end, zone);
    }
    engine::Result<LivesSave> reread = LivesSave::FromJson(read->ToJson());
    KELVADO_FUZZ_CHECK(reread && *reread == *read);
    return 0;
}
