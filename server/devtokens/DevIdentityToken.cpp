/*
 * Issues and checks the signed claim set that names a development user. Creation packs the claims
 * into JSON and signs them; verification checks the signature first, then required claims, then
 * issuer, audience, expiry and nonce, and reports the first failure. The claims may be partly
 * filled when an error is set, so callers test Ok() before using them.
 */
#include "server/devtokens/DevIdentityToken.h"

#include "server/devtokens/Crypto.h"

namespace kelvado::devtokens {

std::string CreateDevIdentityToken(const DevIdentityClaims& claims, std::string_view identityKey) {
    nlohmann::json payload = {
        {"iss", kDevIdentityIssuer}, {"sub", claims.subject},    {"name", claims.name},
        {"aud", claims.audience},    {"iat", claims.issuedAt},   {"exp", claims.expiresAt},
        {"nonce", claims.nonce},
    };
    return SignCompactToken(payload, identityKey);
}

DevIdentityVerification VerifyDevIdentityToken(std::string_view token, std::string_view identityKey,
                                               const DevIdentityExpectation& expectation) {
    DevIdentityVerification result;
    auto verified = VerifyCompactToken(token, identityKey);
    if (!verified.Ok()) {
        result.error = verified.error;
        return result;
    }
    const auto& c = verified.claims;
    std::string issuer;
    DevIdentityClaims& out = result.claims;
    if (!ReadStringClaim(c, "iss", issuer) || !ReadStringClaim(c, "sub", out.subject) ||
        !ReadStringClaim(c, "aud", out.audience) || !ReadIntClaim(c, "exp", out.expiresAt) ||
        !ReadStringClaim(c, "nonce", out.nonce) || out.subject.empty()) {
        result.error = TokenError::MissingClaim;
        return result;
    }
    // Name and issue time are optional: their absence does not fail the token.
    ReadStringClaim(c, "name", out.name);
    ReadIntClaim(c, "iat", out.issuedAt);
    if (issuer != kDevIdentityIssuer) {
        result.error = TokenError::WrongIssuer;
    } else if (expectation.audience.empty() || !ConstantTimeEquals(out.audience, expectation.audience)) {
        result.error = TokenError::WrongAudience;
    } else if (expectation.now >= out.expiresAt) {
        result.error = TokenError::Expired;
    } else if (out.nonce.empty() || !ConstantTimeEquals(out.nonce, expectation.nonce)) {
        result.error = TokenError::NonceMismatch;
    }
    return result;
}

}  // namespace kelvado::devtokens
