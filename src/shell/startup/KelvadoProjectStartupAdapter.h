#pragma once
// The game's side of the start-up hand-over. The game needs nothing from the hand-over yet:
// its screens read the wallet and the stock when they show, and the store that would refresh
// them after a purchase granted during start-up is not in the game.

#include "src/account/IProjectStartupAdapter.h"

namespace KelvadoPuzzle {

class KelvadoProjectStartupAdapter : public Kelvado::OnlineSdk::IProjectStartupAdapter {
public:
    void InitializeProjectRuntime() override {}
    void OnOnlineBootstrapCompleted() override {}
    void EnterProject() override {}
};

}  // namespace KelvadoPuzzle
