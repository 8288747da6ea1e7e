#pragma once
// The game's side of the start-up hand-over. Its screens read the wallet and the stock when
// they show, so nothing needs refreshing yet.
// FIXME: once the store is in the game, the bootstrap's completion refreshes the screens through
// the purchase success bridge (rewards granted during start-up show at once).

#include "src/account/IProjectStartupAdapter.h"

namespace KelvadoPuzzle {

class KelvadoProjectStartupAdapter : public Kelvado::OnlineSdk::IProjectStartupAdapter {
public:
    void InitializeProjectRuntime() override {}
    void OnOnlineBootstrapCompleted() override {}
    void EnterProject() override {}
};

}  // namespace KelvadoPuzzle
