#pragma once
// Stand-in for the online bootstrap component until the online start-up (sign-in, server
// session, billing, cloud sync) is built: it has the same entry points the start-up scene
// uses and completes the start-up at once, as the real flow does when no online configuration
// is present (the game then runs offline). It does not register with GoogleSdkRuntime, so the
// game side's online calls stay inert.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Kelvado::OnlineSdk {

class GoogleSdkBootstrapFlow : public engine::Component {
public:
    // The live instance; created on an object kept across scene loads when there is none.
    static GoogleSdkBootstrapFlow& EnsureInstance();
    static GoogleSdkBootstrapFlow* Instance() { return instance.Get(); }

    // Runs `onCompleted` once the start-up has completed (at once when it already has). Every
    // callback added before completion runs exactly once, in the order added.
    void BeginBootstrap(std::function<void()> onCompleted);
    bool IsBootstrapCompleted() const { return bootstrapCompleted; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Initialize();
    void RunStartupSequence();
    static void UpdateLoading(float progress, std::string_view statusKey);

    static engine::Ref<GoogleSdkBootstrapFlow> instance;
    bool initialized = false;
    bool bootstrapStarted = false;
    bool bootstrapCompleted = false;
    std::vector<std::function<void()>> pendingBootstrapCompleted;
};

}  // namespace Kelvado::OnlineSdk
