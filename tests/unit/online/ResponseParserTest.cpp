/*
 * Checks how a raw network response becomes a typed result, and when the stored sign-in is dropped
 * on the way. Each test feeds a response to ParseResponse along with a session that already holds
 * a token, then looks at the result and at the token. The session saves through to the fixture's
 * in-memory preferences, so the tests can tell a token cleared in memory from one cleared in
 * storage too.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/platform/Prefs.h"
#include "src/online/GameServerRecords.h"
#include "src/online/JwtSession.h"
#include "src/online/ResponseParser.h"

using namespace Kelvado::OnlineSdk;

namespace {

struct ResponseParserFixture : ::testing::Test {
    engine::App app;
    engine::Prefs prefs = engine::Prefs::InMemory();
    JwtSession session = JwtSession::Load(prefs);

    ResponseParserFixture() {
        session.Token = "stored-token";
        // Larger than a signed 32-bit integer can hold (2,147,483,647), so the expiry has to be
        // kept in 64 bits.
        session.ExpiresAt = 4'000'000'000;
        session.Save();
    }
    // Both copies must be gone: a token left in the preferences would come back with the next
    // Load.
    bool TokenCleared() const { return session.Token.empty() && prefs.GetString("auth_token").empty(); }

    template <class T = AuthResponseData>
    ServiceResult<T> Parse(NetworkResponse response) {
        return ParseResponse<T>(&response, &session);
    }
};

// A response whose transfer succeeded. The status can still be an error such as 401, which the
// parser has to judge separately.
NetworkResponse Ok(std::string body, std::int64_t status = 200) { return {true, status, std::move(body), ""}; }

// The cases run from a failed transfer through malformed JSON, wrongly typed members and empty
// payloads to business errors. An earlier failure wins: the 503 case carries a body with code 0,
// yet it is reported as a network failure. The case with "\0junk" gives its length, 5, so that the
// zero byte and the four letters stay in the string; a reader that stopped at the zero byte would
// wrongly accept it.
TEST_F(ResponseParserFixture, FailuresInParsingOrder) {
    struct Case {
        NetworkResponse response;
        std::string message;
    } cases[] = {
        {{false, 0, "", "Could not connect to server"}, "Could not connect to server"},
        {{false, 503, R"({"code":0,"data":{"token":"t"}})", ""}, "Network request failed."},
        {Ok("<html>"), "Response parse failed: "},
        {Ok(std::string(R"({"code":0,"data":{"token":"t"}})") + std::string("\0junk", 5)),
         "Response parse failed: "},
        {Ok(R"({"code":0,"data":{"token":"t"}} x)"), "Response parse failed: "},
        {Ok(R"({"code":"0"})"), "Response parse failed: member \"code\": expected a 32-bit integer but found a string"},
        {Ok(R"({"code":0,"data":{"expires_at":"soon"}})"), "Response parse failed: member \"data.expires_at\""},
        {Ok(""), "Response payload is empty."},
        {Ok("null"), "Response payload is empty."},
        {Ok(R"({"code":1001,"message":"terms_not_accepted"})"), "terms_not_accepted"},
        {Ok(R"({"code":7,"message":""})"), "Server returned a business error."},
    };
    for (auto& c : cases) {
        auto result = Parse(c.response);
        EXPECT_FALSE(result.Success) << c.response.Body;
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix. The tail of a parse error is left open.
        EXPECT_EQ(result.ErrorMessage.rfind(c.message, 0), 0u) << result.ErrorMessage;
        EXPECT_EQ(result.StatusCode, c.response.StatusCode);
        EXPECT_EQ(result.RawBody, c.response.Body);
        EXPECT_FALSE(result.Data.has_value());
    }
    // The statuses above are 0, 503 and 200; none of them may sign the player out.
    EXPECT_FALSE(TokenCleared());

    // A null response is a valid input and gives a failure with status 0.
    auto none = ParseResponse<AuthResponseData>(nullptr, &session);
    EXPECT_EQ(none.ErrorMessage, "Network layer returned no response.");
    EXPECT_EQ(none.StatusCode, 0);
}

TEST_F(ResponseParserFixture, SuccessCarriesTheDataReadIgnoringCase) {
    auto result = Parse(Ok(R"({"Code":0,"message":"ok","DATA":{"Token":"jwt","user_id":"u_1","EXPIRES_AT":1700003600,)"
                           R"("expires_in":3600,"is_new_user":true,"extra":{}}})"));
    ASSERT_TRUE(result.Success);
    EXPECT_EQ(result.ErrorMessage, "");
    ASSERT_TRUE(result.Data.has_value());
    EXPECT_EQ(result.Data->token, "jwt");
    EXPECT_EQ(result.Data->expires_at, 1700003600);
    EXPECT_TRUE(result.Data->is_new_user);
}

// A missing code counts as 0, as the body {} shows. Success therefore does not promise data, and
// callers must test Data before they read it.
TEST_F(ResponseParserFixture, CodeZeroWithoutDataIsASuccessWithNoData) {
    for (const char* body : {R"({"code":0})", R"({"code":0,"data":null})", R"({})"}) {
        auto result = Parse(Ok(body));
        EXPECT_TRUE(result.Success) << body;
        EXPECT_FALSE(result.Data.has_value()) << body;
    }
}

// The reward stays a JSON value instead of being bound to fixed fields, so nested members are
// reached by name.
TEST_F(ResponseParserFixture, JsonValueMembersKeepAnyShape) {
    auto result = Parse<RechargeSubmitResponseData>(
        Ok(R"({"code":0,"data":{"verified":true,"status":"PAID","reward":{"rewards":{"coin":100}}}})"));
    ASSERT_TRUE(result.Data.has_value());
    EXPECT_EQ(result.Data->status, "PAID");
    EXPECT_EQ(result.Data->reward["rewards"]["coin"], 100);
}

// The body offers code 0 and a new token, but with a failed transfer it is handed back as raw text
// and the message comes from the transport's error.
TEST_F(ResponseParserFixture, Unauthorized401ClearsTheStoredTokenWithoutReadingTheBody) {
    auto result = Parse({false, 401, R"({"code":0,"data":{"token":"new"}})", "HTTP/1.1 401 Unauthorized"});
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.ErrorMessage, "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(result.RawBody, R"({"code":0,"data":{"token":"new"}})");
    EXPECT_TRUE(TokenCleared());
    // Clearing resets the expiry along with the token; it is stored as text, hence the string.
    EXPECT_EQ(prefs.GetString("auth_expires_at"), "0");
}

// Here the transfer succeeded, so the body is read and its message reported, and the token is
// still cleared.
TEST_F(ResponseParserFixture, BusinessErrorWith401StatusAlsoClearsTheToken) {
    auto result = Parse(Ok(R"({"code":401,"message":"session expired"})", 401));
    EXPECT_EQ(result.ErrorMessage, "session expired");
    EXPECT_TRUE(TokenCleared());
}

// Neither a 403 nor a business error under status 200 means that the token is invalid, so the
// player stays signed in.
TEST_F(ResponseParserFixture, OtherErrorStatusesLeaveTheTokenAlone) {
    Parse({false, 403, R"({"code":403,"message":"invalid_signature: bad"})", "HTTP/1.1 403 Forbidden"});
    Parse(Ok(R"({"code":2002,"message":"order_not_found"})"));
    EXPECT_FALSE(TokenCleared());
}

}  // namespace
