#pragma once
// The production sign-in provider: a fresh nonce for every attempt, the sign-in itself run by
// the platform's sign-in plugin through GoogleIdSignInBridge.

#include <memory>

#include "engine/core/Object.h"
#include "src/account/ILoginProvider.h"

namespace Kelvado::OnlineSdk {

class GoogleSdkLocalConfig;
class GoogleIdSignInBridge;

class GoogleLoginProvider : public ILoginProvider {
public:
    explicit GoogleLoginProvider(std::shared_ptr<const GoogleSdkLocalConfig> config);
    ~GoogleLoginProvider() override;

    // The configuration exists and names a web client id.
    bool IsAvailable() const override;
    // Creates (or finds) the bridge and points it at the configured plugin class. Idempotent.
    void Initialize() override;
    void TrySilentSignIn(engine::Component* runner, SignInCallback callback) override;
    void SignInInteractively(engine::Component* runner, SignInCallback callback) override;
    void SignOut(engine::Component* runner, SignOutCallback callback) override;

private:
    void StartSignIn(bool silent, SignInCallback callback);

    std::shared_ptr<const GoogleSdkLocalConfig> config;
    // The development stub over the same configuration, built with the provider on a
    // development host (none elsewhere); no operation consults it.
    std::unique_ptr<ILoginProvider> fallback;
    engine::Ref<GoogleIdSignInBridge> bridge;
};

}  // namespace Kelvado::OnlineSdk
