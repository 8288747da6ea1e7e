#pragma once
// A sign-in provider for a development host without the platform's sign-in: it answers at
// once with the configured fake ID token. Built only into development-host builds; the game
// server rejects its token outside development.

#include <memory>

#include "src/account/ILoginProvider.h"

#if !KELVADO_DEV_HOST
#error "EditorSignInStub is part of development-host builds only"
#endif

namespace Kelvado::OnlineSdk {

class GoogleSdkLocalConfig;

class EditorSignInStub : public ILoginProvider {
public:
    static constexpr const char* EditorNonce = "editor-nonce";

    explicit EditorSignInStub(std::shared_ptr<const GoogleSdkLocalConfig> config) : config(std::move(config)) {}

    bool IsAvailable() const override { return true; }
    void Initialize() override {}
    void TrySilentSignIn(engine::Component* runner, SignInCallback callback) override;
    void SignInInteractively(engine::Component* runner, SignInCallback callback) override;
    void SignOut(engine::Component* runner, SignOutCallback callback) override;

    // Without a configured fake token: no credential available (which the flow treats as fatal).
    PlatformSignInResult BuildSignInResult() const;

private:
    std::shared_ptr<const GoogleSdkLocalConfig> config;
};

}  // namespace Kelvado::OnlineSdk
