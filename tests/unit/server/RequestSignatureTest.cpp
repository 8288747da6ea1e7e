/*
 * Checks the request signature, an MD5 over app ID, timestamp and secret, first against a fixed
 * digest and then through a table of accepted and refused requests. Each row feeds one combination
 * to the check with the same two apps, the same clock and a window of 300 seconds.
 */
#include "server/RequestSignature.h"

#include <gtest/gtest.h>

namespace kelvado::server {
namespace {

TEST(RequestSignatureTest, SignIsLowerHexMd5OfTheJoinedParts) {
    // MD5("app" "1700000000" "secret")
    EXPECT_EQ(BuildRequestSign("app", "1700000000", "secret"), "d10825e92156869632247dc75e166ace");
}

TEST(RequestSignatureTest, ChecksAppTimestampAndSign) {
    const std::vector<AppCredential> apps = {{"game", "s3cret"}, {"tool", "other"}};
    const std::int64_t now = 1'700'000'000;
    // The timestamp is signed as text, so the string that is signed must be the very string that
    // is sent.
    const std::string ts = std::to_string(now);
    const std::string good = BuildRequestSign("game", ts, "s3cret");
    std::string upper = good;
    // Makes a digest with the same value in the wrong case; the comparison is on exact text, so it
    // is refused.
    for (auto& c : upper) c = char(std::toupper(c));
    struct Case {
        const char* name;
        std::string appId, timestamp, sign;
        SignatureCheck expected;
    };
    // The window includes its edge: 300 seconds of difference pass and 301 fail in either
    // direction. The huge and malformed timestamps carry a signature made for another time, yet
    // the answer names the timestamp, so that check comes before the signature. A leading plus is
    // refused although the number itself would be current.
    const std::vector<Case> cases = {
        {"good", "game", ts, good, SignatureCheck::Valid},
        {"second app", "tool", ts, BuildRequestSign("tool", ts, "other"), SignatureCheck::Valid},
        {"edge of window", "game", std::to_string(now - 300), BuildRequestSign("game", std::to_string(now - 300), "s3cret"),
         SignatureCheck::Valid},
        {"wrong secret", "game", ts, BuildRequestSign("game", ts, "guess"), SignatureCheck::BadSignature},
        {"upper-case hex", "game", ts, upper, SignatureCheck::BadSignature},
        {"another app's secret", "game", ts, BuildRequestSign("game", ts, "other"), SignatureCheck::BadSignature},
        {"past skew", "game", std::to_string(now - 301), BuildRequestSign("game", std::to_string(now - 301), "s3cret"),
         SignatureCheck::TimestampOutOfWindow},
        {"future skew", "game", std::to_string(now + 301), BuildRequestSign("game", std::to_string(now + 301), "s3cret"),
         SignatureCheck::TimestampOutOfWindow},
        {"huge timestamp", "game", "9223372036854775807", good, SignatureCheck::TimestampOutOfWindow},
        {"unknown app", "stranger", ts, BuildRequestSign("stranger", ts, "s3cret"), SignatureCheck::UnknownApp},
        {"no sign", "game", ts, "", SignatureCheck::MissingHeader},
        {"not a number", "game", "17e8", good, SignatureCheck::BadTimestamp},
        {"signed number", "game", "+1700000000", good, SignatureCheck::BadTimestamp},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRequestSignature(c.appId, c.timestamp, c.sign, apps, now, 300), c.expected) << c.name;
}

}  // namespace
}  // namespace kelvado::server
