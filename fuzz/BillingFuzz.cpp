// The billing answers of the game server: a new order, the verdict on a submitted purchase,
// a recovered order and an order's status, each with its reward payload.
// Properties: nothing throws; a success has no error message, a failure has one; a 401 always
// signs the session out.

#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ServerAnswer.h"
#include "src/online/GameServerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kelvado::OnlineSdk;
    static kelvado_fuzz::FuzzApp fuzzApp;
    std::string_view body = kelvado_fuzz::AsText(data, size);

    kelvado_fuzz::ParseBothWays<RechargeCreateResponseData>(body);
    kelvado_fuzz::ParseBothWays<RechargeSubmitResponseData>(body);
    kelvado_fuzz::ParseBothWays<RechargeRecoverResponseData>(body);
    kelvado_fuzz::ParseBothWays<RechargeQueryResponseData>(body);
    return 0;
}
