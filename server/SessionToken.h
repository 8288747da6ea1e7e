#pragma once
// Session bearer tokens the server issues at sign-in: compact HS256 tokens (JWT) signed with
// the server's session key, naming the user and the expiry.

#include "server/devtokens/CompactToken.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvado::server {

inline constexpr std::string_view kSessionIssuer = "kelvado-server";

struct IssuedSession {
    std::string token;
    std::int64_t expiresAt = 0;
};

IssuedSession IssueSessionToken(std::string_view userId, std::string_view sessionKey, std::int64_t now,
                                std::int64_t ttlSeconds);

struct SessionCheck {
    devtokens::TokenError error = devtokens::TokenError::None;
    std::string userId;
    bool Ok() const { return error == devtokens::TokenError::None; }
};

SessionCheck VerifySessionToken(std::string_view token, std::string_view sessionKey, std::int64_t now);

}  // namespace kelvado::server
