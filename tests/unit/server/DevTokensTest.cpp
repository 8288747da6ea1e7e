/*
 * Signs development identity and purchase tokens with test keys, verifies them and checks which
 * error each altered input gives. Both kinds share a compact form of three parts joined by dots:
 * header, claims and signature. Expected values and the current time are handed to the identity
 * verifier, so no case depends on the clock. The error codes also show the order of the checks,
 * since an input with several faults reports the first one met.
 */
#include "server/devtokens/DevIdentityToken.h"
#include "server/devtokens/SandboxPurchaseToken.h"

#include <gtest/gtest.h>

#include "engine/util/Base64.h"

namespace kelvado::devtokens {
namespace {

constexpr const char* kIdentityKey = "identity-key-for-tests";
constexpr const char* kStoreKey = "store-key-for-tests";
// A fixed time in seconds; the good token was issued 10 seconds before it and runs out 600 seconds
// after it.
constexpr std::int64_t kNow = 1'700'000'000;

DevIdentityClaims GoodClaims() {
    return {"subject-1", "Ada", "client.apps.local", kNow - 10, kNow + 600, "nonce-abc"};
}

DevIdentityExpectation GoodExpectation() { return {"client.apps.local", "nonce-abc", kNow}; }

TEST(DevIdentityTokenTest, AcceptsAGoodTokenWithItsClaims) {
    const std::string token = CreateDevIdentityToken(GoodClaims(), kIdentityKey);
    auto result = VerifyDevIdentityToken(token, kIdentityKey, GoodExpectation());
    ASSERT_TRUE(result.Ok()) << ToString(result.error);
    EXPECT_EQ(result.claims.subject, "subject-1");
    EXPECT_EQ(result.claims.name, "Ada");
    EXPECT_EQ(result.claims.expiresAt, kNow + 600);
}

TEST(DevIdentityTokenTest, RejectsEachBrokenExpectation) {
    const std::string token = CreateDevIdentityToken(GoodClaims(), kIdentityKey);
    struct Case {
        const char* name;
        std::string token;
        std::string key;
        DevIdentityExpectation expectation;
        TokenError error;
    };
    DevIdentityClaims expired = GoodClaims();
    // A token whose expiry equals the current time already counts as expired, so it is valid
    // strictly before expiresAt.
    expired.expiresAt = kNow;
    std::string tampered = token;
    // Flips the lowest bit of the third character after the first dot, which lies in the claims
    // part. The signature no longer fits, and that is reported before anything about the claims.
    tampered[tampered.find('.') + 3] ^= 1;
    // Most cases change one thing from the good call. The unsigned one keeps its last dot, so it
    // still has three parts with an empty signature, while the two-part one loses the dot and is
    // malformed. An empty configured audience matches no token instead of accepting all.
    const std::vector<Case> cases = {
        {"other key", token, "another-key", GoodExpectation(), TokenError::BadSignature},
        {"tampered claims", tampered, kIdentityKey, GoodExpectation(), TokenError::BadSignature},
        {"wrong audience", token, kIdentityKey, {"other.apps.local", "nonce-abc", kNow}, TokenError::WrongAudience},
        {"empty audience configured", token, kIdentityKey, {"", "nonce-abc", kNow}, TokenError::WrongAudience},
        {"expired", CreateDevIdentityToken(expired, kIdentityKey), kIdentityKey, GoodExpectation(), TokenError::Expired},
        {"nonce mismatch", token, kIdentityKey, {"client.apps.local", "nonce-abd", kNow}, TokenError::NonceMismatch},
        {"unsigned", token.substr(0, token.rfind('.') + 1), kIdentityKey, GoodExpectation(), TokenError::BadSignature},
        {"two parts", token.substr(0, token.rfind('.')), kIdentityKey, GoodExpectation(), TokenError::Malformed},
        {"plain text stub", "editor-fake-id-token", kIdentityKey, GoodExpectation(), TokenError::Malformed},
    };
    for (const auto& c : cases) {
        auto result = VerifyDevIdentityToken(c.token, c.key, c.expectation);
        EXPECT_EQ(result.error, c.error) << c.name;
    }
}

TEST(DevIdentityTokenTest, RejectsAlgorithmNoneAndTokensOfAnotherIssuer) {
    // {"alg":"none"} header with the good claims and no signature.
    const std::string good = CreateDevIdentityToken(GoodClaims(), kIdentityKey);
    // Takes the text between the first and last dot: it starts one past the first, and its length
    // is the distance between the two minus one.
    const std::string claimsPart = good.substr(good.find('.') + 1, good.rfind('.') - good.find('.') - 1);
    const std::string none = engine::Base64UrlEncode(R"({"alg":"none","typ":"JWT"})") + "." + claimsPart + ".";
    // The header is judged before the signature, so the empty signature is not what gets reported.
    EXPECT_EQ(VerifyDevIdentityToken(none, kIdentityKey, GoodExpectation()).error, TokenError::UnsupportedAlgorithm);

    // A sandbox purchase token signed with the same key is not an identity token.
    const std::string purchase = CreateSandboxPurchaseToken({"coins_small", "GPA.1", PurchaseState::Purchased, "ko_1", kNow},
                                                            kIdentityKey);
    // With the key shared the signature holds, so the refusal has to come from the claims, which
    // lack what an identity token needs.
    EXPECT_EQ(VerifyDevIdentityToken(purchase, kIdentityKey, GoodExpectation()).error, TokenError::MissingClaim);
}

TEST(SandboxPurchaseTokenTest, RoundTripsBothStatesAndRejectsForgeries) {
    for (auto state : {PurchaseState::Purchased, PurchaseState::Pending}) {
        const std::string token = CreateSandboxPurchaseToken({"coins_small", "GPA.7", state, "ko_42", kNow}, kStoreKey);
        auto result = VerifySandboxPurchaseToken(token, kStoreKey);
        ASSERT_TRUE(result.Ok()) << ToString(result.error);
        EXPECT_EQ(result.claims.productId, "coins_small");
        EXPECT_EQ(result.claims.orderId, "GPA.7");
        EXPECT_EQ(result.claims.purchaseState, state);
        EXPECT_EQ(result.claims.obfuscatedAccountId, "ko_42");
        EXPECT_EQ(VerifySandboxPurchaseToken(token, "wrong-key").error, TokenError::BadSignature);
    }
    // Built by hand and properly signed below, so that the state check is what refuses it and not
    // the signature.
    nlohmann::json odd = {{"iss", kSandboxStoreIssuer}, {"product_id", "coins_small"}, {"order_id", "GPA.8"},
                          {"purchase_state", "REFUNDED"}};
    EXPECT_EQ(VerifySandboxPurchaseToken(SignCompactToken(odd, kStoreKey), kStoreKey).error, TokenError::InvalidClaim);
    // The state is made valid again, which leaves the issuer as the reason for the refusal.
    odd["purchase_state"] = "PURCHASED";
    odd["iss"] = "someone-else";
    EXPECT_EQ(VerifySandboxPurchaseToken(SignCompactToken(odd, kStoreKey), kStoreKey).error, TokenError::WrongIssuer);
}

}  // namespace
}  // namespace kelvado::devtokens
