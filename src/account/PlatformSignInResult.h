#pragma once
// What a sign-in provider reports to the bootstrap flow, and the JSON payloads the sign-in
// plugin sends back through the Java bridge (member names matched ignoring case; missing
// members keep their defaults).

#include <functional>
#include <string>

#include "engine/json/Record.h"

namespace Kelvado::OnlineSdk {

struct PlatformSignInResult {
    bool Success = false;
    bool UserCancelled = false;
    bool NoCredentialAvailable = false;
    std::string ErrorMessage;
    std::string IdToken;
    std::string Nonce;  // bound into this token request
    std::string DisplayName;
};

struct PlatformSignOutResult {
    bool Success = false;
    std::string ErrorMessage;
};

struct GoogleSignInBridgeResult {
    bool success = false;
    bool userCancelled = false;
    bool noCredentialAvailable = false;
    std::string errorMessage;
    std::string idToken;
    std::string displayName;
};
KELVADO_JSON_RECORD(GoogleSignInBridgeResult, JSON_FIELD(success), JSON_FIELD(userCancelled),
                    JSON_FIELD(noCredentialAvailable), JSON_FIELD(errorMessage), JSON_FIELD(idToken),
                    JSON_FIELD(displayName));

struct GoogleSignOutBridgeResult {
    bool success = false;
    std::string errorMessage;
};
KELVADO_JSON_RECORD(GoogleSignOutBridgeResult, JSON_FIELD(success), JSON_FIELD(errorMessage));

using SignInCallback = std::function<void(PlatformSignInResult)>;
using SignOutCallback = std::function<void(PlatformSignOutResult)>;

}  // namespace Kelvado::OnlineSdk
