/*
 * Adapts the bridge's raw results to the login provider interface. Silent and interactive sign-in
 * share StartSignIn, which checks the configuration, readies the bridge, makes a nonce and hands
 * over a callback that translates the answer. Sign-out goes to the bridge without the client id
 * check, so it also works through a provider that is not available for sign-in.
 */
#include "src/account/GoogleLoginProvider.h"

#include "src/account/GoogleIdSignInBridge.h"
#include "src/online/GoogleSdkLocalConfig.h"
#if KELVADO_DEV_HOST
#include "src/account/EditorSignInStub.h"
#endif

namespace Kelvado::OnlineSdk {

GoogleLoginProvider::GoogleLoginProvider(std::shared_ptr<const GoogleSdkLocalConfig> config)
    : config(std::move(config)) {
#if KELVADO_DEV_HOST
    // The parameter shadows the member and has already been moved from, so the member must be
    // named with this->.
    fallback = std::make_unique<EditorSignInStub>(this->config);
#endif
}

GoogleLoginProvider::~GoogleLoginProvider() = default;

bool GoogleLoginProvider::IsAvailable() const { return config && !config->googleWebClientId.empty(); }

void GoogleLoginProvider::Initialize() {
    // The bridge may have gone with the App of an earlier run; a live one is reused.
    if (!bridge) bridge = &GoogleIdSignInBridge::EnsureInstance();
    // SignOut can get here with a null configuration; the empty name then makes the bridge use its
    // default plugin class.
    bridge->Configure(config ? config->googleCredentialBridgeClassName : std::string());
}

void GoogleLoginProvider::TrySilentSignIn(engine::Component*, SignInCallback callback) {
    StartSignIn(true, std::move(callback));
}

void GoogleLoginProvider::SignInInteractively(engine::Component*, SignInCallback callback) {
    StartSignIn(false, std::move(callback));
}

void GoogleLoginProvider::SignOut(engine::Component*, SignOutCallback callback) {
    Initialize();
    bridge->ClearCredentialState(std::move(callback));
}

void GoogleLoginProvider::StartSignIn(bool silent, SignInCallback callback) {
    // Without a client id the callback gets its failure at once, and neither the bridge nor the
    // plugin is touched.
    if (!IsAvailable()) {
        PlatformSignInResult failed;
        failed.ErrorMessage = "Google Web Client ID is not configured.";
        if (callback) callback(std::move(failed));
        return;
    }
    Initialize();
    std::string nonce = GoogleIdSignInBridge::GenerateNonce();
    // The callback owns copies of what it needs and does not capture the provider, so a late
    // answer stays valid after the provider is destroyed. It keeps this attempt's nonce, which the
    // plugin's result does not supply here, so that token and nonce travel on together.
    bridge->BeginSignIn(config->googleWebClientId, nonce, silent,
                        [callback = std::move(callback), nonce](const GoogleSignInBridgeResult* r) {
                            if (!callback) return;
                            PlatformSignInResult result;
                            if (!r) {
                                result.ErrorMessage = "Google sign-in returned no result.";
                            } else {
                                result.Success = r->success;
                                result.UserCancelled = r->userCancelled;
                                result.NoCredentialAvailable = r->noCredentialAvailable;
                                result.ErrorMessage = r->errorMessage;
                                result.IdToken = r->idToken;
                                result.DisplayName = r->displayName;
                                result.Nonce = nonce;
                            }
                            callback(std::move(result));
                        });
}

}  // namespace Kelvado::OnlineSdk
