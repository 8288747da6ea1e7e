/*
 * Builds the request signature by hashing the app id, timestamp and secret joined in that order
 * without separators; another order or an added character changes the digest.
 */
#include "src/online/RequestSigner.h"

#include "engine/util/Md5.h"

namespace Kelvado::OnlineSdk {

std::string RequestSigner::BuildSign(std::string_view appId, std::string_view timestamp, std::string_view appSecret) {
    std::string content;
    content.reserve(appId.size() + timestamp.size() + appSecret.size());
    content.append(appId).append(timestamp).append(appSecret);
    return ComputeMd5(content);
}

std::string RequestSigner::ComputeMd5(std::string_view content) { return engine::Md5Hex(content); }

}  // namespace Kelvado::OnlineSdk
