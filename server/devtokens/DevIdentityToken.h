#pragma once
// Development Google ID tokens: what the desktop sign-in picker hands the game in place of a
// real Google ID token, and what the server accepts in development. A compact HS256 token
// signed with the development identity key, bound to the web client id and the nonce.

#include "server/devtokens/CompactToken.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvado::devtokens {

inline constexpr std::string_view kDevIdentityIssuer = "kelvado-dev-identity";

// Claims: sub, name, aud, iat, exp (Unix seconds), nonce; iss is always kDevIdentityIssuer.
struct DevIdentityClaims {
    std::string subject;
    std::string name;
    std::string audience;
    std::int64_t issuedAt = 0;
    std::int64_t expiresAt = 0;
    std::string nonce;
};

std::string CreateDevIdentityToken(const DevIdentityClaims& claims, std::string_view identityKey);

// What the verifier demands besides the signature.
struct DevIdentityExpectation {
    std::string audience;  // the configured web client id
    std::string nonce;     // the nonce the client says it sent
    std::int64_t now = 0;  // Unix seconds; the token is valid while now < exp
};

struct DevIdentityVerification {
    TokenError error = TokenError::None;
    DevIdentityClaims claims;
    bool Ok() const { return error == TokenError::None; }
};

DevIdentityVerification VerifyDevIdentityToken(std::string_view token, std::string_view identityKey,
                                               const DevIdentityExpectation& expectation);

}  // namespace kelvado::devtokens
