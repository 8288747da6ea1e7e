#pragma once
// The application signature of every server request: "X-Sign" = MD5 of appId + timestamp +
// secret in lower-case hex. It identifies the build to the server and authorises nothing: the
// body is not covered, and the player's bearer token is what the server checks for access.

#include <string>
#include <string_view>

namespace Kelvado::OnlineSdk {

class RequestSigner {
public:
    static std::string BuildSign(std::string_view appId, std::string_view timestamp, std::string_view appSecret);
    // 32 lower-case hex digits of the MD5 of the UTF-8 bytes.
    static std::string ComputeMd5(std::string_view content);
};

}  // namespace Kelvado::OnlineSdk
