/*
 * Checks that a session token is accepted only with the key that signed it and only before its
 * expiry, and that other kinds of token are refused. The time is passed in, so expiry is tested to
 * the second.
 */
#include "server/SessionToken.h"

#include "server/devtokens/DevIdentityToken.h"

#include <gtest/gtest.h>

namespace kelvado::server {
namespace {

using devtokens::TokenError;

TEST(SessionTokenTest, IssuedTokenVerifiesUntilItsExpiry) {
    const std::int64_t now = 1'700'000'000;
    auto session = IssueSessionToken("u_1", "session-key", now, 3600);
    EXPECT_EQ(session.expiresAt, now + 3600);
    // The last valid second is now + 3599; at now + 3600, the expiry itself, the token is refused.
    auto check = VerifySessionToken(session.token, "session-key", now + 3599);
    ASSERT_TRUE(check.Ok());
    EXPECT_EQ(check.userId, "u_1");
    EXPECT_EQ(VerifySessionToken(session.token, "session-key", now + 3600).error, TokenError::Expired);
    EXPECT_EQ(VerifySessionToken(session.token, "other-key", now).error, TokenError::BadSignature);
    // The same inputs give a different token each time.
    EXPECT_NE(IssueSessionToken("u_1", "session-key", now, 3600).token, session.token);
}

TEST(SessionTokenTest, RejectsTokensThatAreNotSessionTokens) {
    const std::int64_t now = 1'700'000'000;
    // An identity token signed with the session key names a subject but is no session.
    const std::string identity = devtokens::CreateDevIdentityToken({"u_1", "", "aud", now, now + 60, "n"}, "session-key");
    // The signature matches here, so only the issuer check keeps this token out.
    EXPECT_EQ(VerifySessionToken(identity, "session-key", now).error, TokenError::WrongIssuer);
    EXPECT_EQ(VerifySessionToken("", "session-key", now).error, TokenError::Malformed);
    // Three parts separated by dots are not enough; their contents must be readable too.
    EXPECT_EQ(VerifySessionToken("a.b.c", "session-key", now).error, TokenError::Malformed);
}

}  // namespace
}  // namespace kelvado::server
