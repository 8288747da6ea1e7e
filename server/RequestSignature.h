#pragma once
// The application signature every request carries: "X-App-Id" names a configured
// application, "X-Timestamp" is Unix seconds within the skew window, and "X-Sign" is
// MD5(appId + timestamp + secret) in lower-case hex. It identifies the build, nothing more:
// it authorises no player action (the bearer token does that).

#include "server/ServerConfig.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvado::server {

enum class SignatureCheck { Valid, MissingHeader, UnknownApp, BadTimestamp, TimestampOutOfWindow, BadSignature };

const char* ToString(SignatureCheck check);

std::string BuildRequestSign(std::string_view appId, std::string_view timestamp, std::string_view appSecret);

SignatureCheck CheckRequestSignature(std::string_view appId, std::string_view timestamp, std::string_view sign,
                                     const std::vector<AppCredential>& apps, std::int64_t now,
                                     std::int64_t skewSeconds);

}  // namespace kelvado::server
