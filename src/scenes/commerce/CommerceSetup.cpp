/*
 * Publishes the reward adapter and the purchase notice under their interface types, so the
 * commerce code can look them up without knowing this game's classes.
 */
#include "src/scenes/commerce/CommerceSetup.h"

#include <memory>

#include "engine/core/App.h"
#include "src/scenes/commerce/KelvadoPurchaseSuccessUiBridge.h"
#include "src/scenes/commerce/KelvadoRewardAdapter.h"

namespace KelvadoPuzzle {

void InstallCommerce(engine::App& app) {
    app.SetService<Kelvado::OnlineSdk::IGameRewardAdapter>(std::make_shared<KelvadoRewardAdapter>());
    app.SetService<Kelvado::OnlineSdk::IPurchaseSuccessUi>(std::make_shared<KelvadoPurchaseSuccessUiBridge>());
}

}  // namespace KelvadoPuzzle
