/*
 * Checks that a request carries the signature of a known application: the MD5 hex of application
 * id, timestamp and secret, joined without separators. CheckRequestSignature tests the headers,
 * the application and the timestamp before it computes the hash, and returns the first failure,
 * which ToString puts into words.
 */
#include "server/RequestSignature.h"

#include "engine/util/Md5.h"
#include "server/devtokens/Crypto.h"

#include <charconv>
#include <string>

namespace kelvado::server {

const char* ToString(SignatureCheck check) {
    switch (check) {
        case SignatureCheck::Valid: return "valid";
        case SignatureCheck::MissingHeader: return "missing X-App-Id, X-Timestamp or X-Sign header";
        case SignatureCheck::UnknownApp: return "unknown application id";
        case SignatureCheck::BadTimestamp: return "X-Timestamp is not a decimal Unix time";
        case SignatureCheck::TimestampOutOfWindow: return "X-Timestamp is outside the allowed clock skew";
        case SignatureCheck::BadSignature: return "X-Sign does not match";
    }
    return "unknown";
}

std::string BuildRequestSign(std::string_view appId, std::string_view timestamp, std::string_view appSecret) {
    std::string content;
    content.reserve(appId.size() + timestamp.size() + appSecret.size());
    content.append(appId).append(timestamp).append(appSecret);
    return engine::Md5Hex(content);
}

// Both ends of the window are allowed: with `now` 1000 and a skew of 300, timestamps 700 to 1300
// pass and 1301 is out.
SignatureCheck CheckRequestSignature(std::string_view appId, std::string_view timestamp, std::string_view sign,
                                     const std::vector<AppCredential>& apps, std::int64_t now,
                                     std::int64_t skewSeconds) {
    if (appId.empty() || timestamp.empty() || sign.empty()) return SignatureCheck::MissingHeader;
    const AppCredential* app = nullptr;
    // The loop does not stop at a match, so the last of several entries with the same id is used.
    for (const auto& candidate : apps)
        if (candidate.appId == appId) app = &candidate;
    if (app == nullptr) return SignatureCheck::UnknownApp;
    std::int64_t seconds = 0;
    const char* end = timestamp.data() + timestamp.size();
    // Stopping short of the end means trailing text, so "12x" is refused. "-5" would parse, hence
    // the separate sign test.
    auto [ptr, ec] = std::from_chars(timestamp.data(), end, seconds);
    if (ec != std::errc() || ptr != end || timestamp.front() == '-' || timestamp.front() == '+')
        return SignatureCheck::BadTimestamp;
    // Written to avoid overflow for timestamps far from now.
    if (seconds > now ? seconds - now > skewSeconds : now - seconds > skewSeconds)
        return SignatureCheck::TimestampOutOfWindow;
    // The hash covers the timestamp text as sent, not the parsed number, so leading zeros must be
    // signed too.
    if (!devtokens::ConstantTimeEquals(sign, BuildRequestSign(appId, timestamp, app->appSecret)))
        return SignatureCheck::BadSignature;
    return SignatureCheck::Valid;
}

}  // namespace kelvado::server
