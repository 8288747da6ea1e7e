/*
 * Issues and checks the tokens that stand for a signed-in user. Issuing packs issuer, user and
 * expiry into claims and signs them; verifying first checks the signature with the same key, then
 * reads those claims back and tests them against the caller's clock. Changing the session key
 * makes tokens issued before fail verification.
 */
#include "server/SessionToken.h"

#include "server/devtokens/Crypto.h"

namespace kelvado::server {

using devtokens::TokenError;

IssuedSession IssueSessionToken(std::string_view userId, std::string_view sessionKey, std::int64_t now,
                                std::int64_t ttlSeconds) {
    IssuedSession session;
    session.expiresAt = now + ttlSeconds;
    nlohmann::json claims = {
        {"iss", kSessionIssuer}, {"sub", userId}, {"iat", now}, {"exp", session.expiresAt},
        {"jti", devtokens::RandomHex(8)},
    };
    session.token = devtokens::SignCompactToken(claims, sessionKey);
    return session;
}

SessionCheck VerifySessionToken(std::string_view token, std::string_view sessionKey, std::int64_t now) {
    SessionCheck check;
    auto verified = devtokens::VerifyCompactToken(token, sessionKey);
    if (!verified.Ok()) {
        check.error = verified.error;
        return check;
    }
    std::string issuer;
    std::int64_t expiresAt = 0;
    if (!devtokens::ReadStringClaim(verified.claims, "iss", issuer) ||
        !devtokens::ReadStringClaim(verified.claims, "sub", check.userId) ||
        !devtokens::ReadIntClaim(verified.claims, "exp", expiresAt) || check.userId.empty()) {
        check.error = TokenError::MissingClaim;
    } else if (issuer != kSessionIssuer) {
        check.error = TokenError::WrongIssuer;
    } else if (now >= expiresAt) {
        check.error = TokenError::Expired;
    }
    // The user id was filled in before issuer and expiry were tested, so it is wiped on failure
    // and a rejected token yields no user.
    if (!check.Ok()) check.userId.clear();
    return check;
}

}  // namespace kelvado::server
