#pragma once
// The game's side of the start-up hand-over: when the online bootstrap has completed, the
// game's screens are refreshed (rewards granted during start-up show at once).

#include <functional>

#include "src/account/IProjectStartupAdapter.h"

namespace KelvadoPuzzle {

class KelvadoProjectStartupAdapter : public Kelvado::OnlineSdk::IProjectStartupAdapter {
public:
    // What refreshes the game's screens after purchases and rewards; installed by the
    // purchase success bridge of the store (nothing until then).
    static inline std::function<void()> refreshProjectUi;

    void InitializeProjectRuntime() override {}
    void OnOnlineBootstrapCompleted() override {
        if (refreshProjectUi) refreshProjectUi();
    }
    void EnterProject() override {}
};

}  // namespace KelvadoPuzzle
