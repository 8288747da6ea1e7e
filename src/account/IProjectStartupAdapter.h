#pragma once
// How the start-up scene tells the project about the online start-up: once before it begins,
// once when the online bootstrap has completed, and once the game scene has loaded.

namespace Kelvado::OnlineSdk {

class IProjectStartupAdapter {
public:
    virtual ~IProjectStartupAdapter() = default;
    virtual void InitializeProjectRuntime() = 0;
    virtual void OnOnlineBootstrapCompleted() = 0;
    virtual void EnterProject() = 0;
};

}  // namespace Kelvado::OnlineSdk
