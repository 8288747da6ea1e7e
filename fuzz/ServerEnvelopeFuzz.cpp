// The envelope of every server answer ({"code", "message", "data"}) with the payloads that are
// not sign-in, billing or legal: cloud save, gift codes and an unread payload. Also the log's
// masking of the body and of free text, which sees every answer.
// Properties: nothing throws; a success has no error message, a failure has one; a 401 always
// signs the session out.

#include <cstdint>

#include "engine/json/Value.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ServerAnswer.h"
#include "src/online/GameServerRecords.h"
#include "src/online/LogRedaction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kelvado::OnlineSdk;
    static kelvado_fuzz::FuzzApp fuzzApp;
    std::string_view body = kelvado_fuzz::AsText(data, size);

    kelvado_fuzz::ParseBothWays<CloudSaveLoadData>(body);
    kelvado_fuzz::ParseBothWays<RedeemResponseData>(body);
    kelvado_fuzz::ParseBothWays<engine::json::Value>(body);

    LogRedaction::SanitizeJson(body);
    LogRedaction::RedactKeyValues(body);
    return 0;
}
