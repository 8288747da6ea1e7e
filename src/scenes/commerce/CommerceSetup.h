#pragma once
// Registers this game's side of the online commerce on the App: the reward adapter through
// which server and purchase rewards reach the wallet and boosters, and the purchase-success
// notice. Once per App, with the scenes: rewards may arrive before any game scene is loaded.

namespace engine {
class App;
}

namespace KelvadoPuzzle {

void InstallCommerce(engine::App& app);

}  // namespace KelvadoPuzzle
