#pragma once
// How the bootstrap flow obtains a Google ID token. Each callback runs once, on the main
// thread; `runner` is the component whose frame loop may host asynchronous work.

#include "src/account/PlatformSignInResult.h"

namespace engine {
class Component;
}

namespace Kelvado::OnlineSdk {

class ILoginProvider {
public:
    virtual ~ILoginProvider() = default;
    virtual bool IsAvailable() const = 0;
    virtual void Initialize() = 0;
    virtual void TrySilentSignIn(engine::Component* runner, SignInCallback callback) = 0;
    virtual void SignInInteractively(engine::Component* runner, SignInCallback callback) = 0;
    virtual void SignOut(engine::Component* runner, SignOutCallback callback) = 0;
};

}  // namespace Kelvado::OnlineSdk
