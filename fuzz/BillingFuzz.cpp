// The billing answers of the game server: a new order, the verdict on a submitted purchase,
// a recovered order and an order's status, each with its reward payload; the reward payload
// read as a reward, and the text read as a product catalog.
// Properties: nothing throws; a success has no error message, a failure has one; a 401 always
// signs the session out; a reward read holds only known items with positive amounts.

#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ServerAnswer.h"
#include "engine/json/Value.h"
#include "src/commerce/KelvadoRewardCatalog.h"
#include "src/commerce/RechargeProductCatalog.h"
#include "src/commerce/RewardService.h"
#include "src/online/GameServerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kelvado::OnlineSdk;
    static kelvado_fuzz::FuzzApp fuzzApp;
    std::string_view body = kelvado_fuzz::AsText(data, size);

    kelvado_fuzz::ParseBothWays<RechargeCreateResponseData>(body);
    kelvado_fuzz::ParseBothWays<RechargeSubmitResponseData>(body);
    kelvado_fuzz::ParseBothWays<RechargeRecoverResponseData>(body);
    kelvado_fuzz::ParseBothWays<RechargeQueryResponseData>(body);

    if (auto document = engine::json::ParseValue(body); document && *document) {
        if (auto reward = RewardService::BuildRewardData(&**document)) {
            for (const auto& [itemId, amount] : reward->ItemCounts)
                if (!KelvadoRewardCatalog::IsKnownItemId(itemId) || amount <= 0) __builtin_trap();
        }
    }
    (void)RechargeProductCatalog::FromText(body).AllProducts();
    return 0;
}
