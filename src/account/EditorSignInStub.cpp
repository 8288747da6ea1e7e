/*
 * Answers sign-in and sign-out requests synchronously, before the call returns, with a result
 * built from the local configuration; silent and interactive sign-in give the same answer.
 */
#include "src/account/EditorSignInStub.h"

#include "src/online/GoogleSdkLocalConfig.h"

namespace Kelvado::OnlineSdk {

void EditorSignInStub::TrySilentSignIn(engine::Component*, SignInCallback callback) {
    if (callback) callback(BuildSignInResult());
}

void EditorSignInStub::SignInInteractively(engine::Component*, SignInCallback callback) {
    if (callback) callback(BuildSignInResult());
}

void EditorSignInStub::SignOut(engine::Component*, SignOutCallback callback) {
    if (callback) callback({true, ""});
}

PlatformSignInResult EditorSignInStub::BuildSignInResult() const {
    PlatformSignInResult result;
    // A null configuration and an empty token are treated alike.
    if (!config || config->editorFakeIdToken.empty()) {
        result.NoCredentialAvailable = true;
        result.ErrorMessage = "Editor fake id token is not configured.";
        return result;
    }
    result.Success = true;
    result.IdToken = config->editorFakeIdToken;
    // The nonce is a fixed constant, so a configured token that carries a nonce claim has to carry
    // this same value to match.
    result.Nonce = EditorNonce;
    result.DisplayName = config->editorFakeDisplayName;
    return result;
}

}  // namespace Kelvado::OnlineSdk
