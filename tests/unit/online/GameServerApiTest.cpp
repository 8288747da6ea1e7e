/*
 * Tests the game server client from the request it builds to the result its caller receives.
 * BuildRequest is checked by itself for address, headers, signature and body. The operations then
 * run as coroutines on a runner against a fake transport, which records requests and hands out
 * replies queued beforehand. Nothing arrives until frames are stepped, so a test queues its reply,
 * starts the call and steps until the callback has run. Other tests cover what the log may reveal,
 * how a 401 ends the session and what happens when a call is abandoned.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "OnlineTestSupport.h"
#include "src/online/RequestSigner.h"

using namespace Kelvado::OnlineSdk;
using online_test::kNow;

namespace {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Copies the headers into a vector so that a comparison covers their order as well as their
// content.
HeaderList Headers(const NetworkRequest& r) { return HeaderList(r.Headers.begin(), r.Headers.end()); }

// MD5("kelvado-app" + "1700000000" + "s3cr3t"), computed independently.
constexpr const char* kExpectedSign = "fa39d788c500ce1ca2d41d2294a97e89";

class GameServerApiTest : public online_test::OnlineFixture {};

TEST(RequestSigner, IsTheMd5OfAppIdTimestampAndSecret) {
    // The three parts are joined without a separator, in this order; the server has to compute the
    // same digest.
    EXPECT_EQ(RequestSigner::BuildSign("kelvado-app", "1700000000", "s3cr3t"), kExpectedSign);
    EXPECT_EQ(RequestSigner::ComputeMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(GameServerApiTest, PostCarriesTheApplicationHeadersInOrderThenTheBearerToken) {
    SignIn("tok-123");
    config->caBundlePath = "/etc/dev-ca.pem";
    NetworkRequest r = api->BuildRequest("/api/v1/redeem", "POST", R"({"code":"A"})", true);
    // The base address and the path are simply joined, so the path brings its own leading slash.
    EXPECT_EQ(r.Url, "https://game.example.test/api/v1/redeem");
    EXPECT_EQ(r.Method, "POST");
    EXPECT_EQ(r.Body, R"({"code":"A"})");
    EXPECT_EQ(r.TimeoutSeconds, 15);
    EXPECT_EQ(r.CaBundlePath, "/etc/dev-ca.pem");
    EXPECT_EQ(Headers(r), (HeaderList{{"X-App-Id", "kelvado-app"},
                                      {"X-Timestamp", "1700000000"},
                                      {"X-Sign", kExpectedSign},
                                      {"Content-Type", "application/json"},
                                      {"Authorization", "Bearer tok-123"}}));
}

TEST_F(GameServerApiTest, GetHasNoContentTypeAndAuthNeedsATokenAndTheFlag) {
    // Nobody has signed in yet, so asking for authorization adds no header instead of an empty
    // one.
    NetworkRequest noToken = api->BuildRequest("/api/v1/gamedata/load?key=k", "GET", "", true);
    EXPECT_EQ(Headers(noToken), (HeaderList{{"X-App-Id", "kelvado-app"}, {"X-Timestamp", "1700000000"}, {"X-Sign", kExpectedSign}}));
    EXPECT_EQ(noToken.Body, "");

    SignIn("tok", kNow - 10);  // expired tokens are still sent: the server decides
    EXPECT_EQ(api->BuildRequest("/p", "GET", "", true).Headers.contains("Authorization"), true);
    // The same token is still held, but without the flag it stays out of the request.
    EXPECT_EQ(api->BuildRequest("/p", "GET", "", false).Headers.contains("Authorization"), false);
}

TEST_F(GameServerApiTest, BaseUrlLosesOnlyItsTrailingSlashes) {
    // The path part of the base address must survive: its three slashes go, and /api is then
    // followed by the request's own /api/v1/redeem.
    config->gameServerBaseUrl = "https://h.test/api///";
    EXPECT_EQ(api->BuildRequest("/api/v1/redeem", "POST", "{}", false).Url, "https://h.test/api/api/v1/redeem");
}

TEST_F(GameServerApiTest, TimestampIsTakenPerRequestFromTheWallClock) {
    // This time lies beyond the signed 32-bit limit of 2147483647, so a narrower type on the way
    // to the header would change the digits.
    clock->SetUnixSeconds(4'102'444'800);
    NetworkRequest r = api->BuildRequest("/p", "GET", "", false);
    EXPECT_EQ(r.Headers.at("X-Timestamp"), "4102444800");
    // The signature must cover the very timestamp sent beside it; reading the clock twice could
    // make the two disagree.
    EXPECT_EQ(r.Headers.at("X-Sign"), RequestSigner::BuildSign("kelvado-app", "4102444800", "s3cr3t"));
}

TEST(GameServerApiRequestId, IsEightLowerCaseHexDigitsAndFreshEachTime) {
    std::string a = GameServerApi::BuildRequestId();
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, GameServerApi::BuildRequestId());
}

// Every operation: its verb, path, whether it sends the bearer token, and its exact body.
TEST_F(GameServerApiTest, EveryOperationSendsItsEndpointAndBody) {
    // With a token held throughout, a missing Authorization header can come from the operation's
    // own choice and not from the session.
    SignIn("tok");
    // The expected path includes the query as encoded: a space becomes %20, & becomes %26, #
    // becomes %23, and é its two UTF-8 bytes %C3%A9. An empty locale drops the parameter
    // altogether. Bodies are compared as text, so the order of the keys and the escaping of quotes
    // count too. The calls pass nullptr as the callback, which is allowed when the answer does not
    // matter.
    struct Case {
        std::function<void()> call;
        const char* method;
        const char* path;
        bool auth;
        const char* body;
    } cases[] = {
        {[&] { api->AuthenticateWithGoogle(runner, {"idt", "n1", "Ada \"Q\"", true}, nullptr); }, "POST",
         "/api/v1/auth/google", false,
         R"({"id_token":"idt","nonce":"n1","display_name":"Ada \"Q\"","accepted_terms":true})"},
        {[&] { api->CreateRechargeOrder(runner, {"coins_small"}, nullptr); }, "POST", "/api/v1/recharge/create", true,
         R"({"product_id":"coins_small"})"},
        {[&] { api->SubmitRechargePurchase(runner, {"o1", "p1", "pt", "GPA.1"}, nullptr); }, "POST",
         "/api/v1/recharge/submit", true, R"({"order_no":"o1","product_id":"p1","purchase_token":"pt","order_id":"GPA.1"})"},
        {[&] { api->RecoverRechargeOrder(runner, {"p1", "pt", "GPA.1", "trace"}, nullptr); }, "POST",
         "/api/v1/recharge/recover", true,
         R"({"product_id":"p1","purchase_token":"pt","order_id":"GPA.1","client_trace_id":"trace"})"},
        {[&] { api->QueryRechargeOrder(runner, "A B&C#1", nullptr); }, "GET", "/api/v1/recharge/query?order_no=A%20B%26C%231",
         true, ""},
        {[&] { api->SaveCloudData(runner, {"com.kelvado.puzzle.player_data", "{\"v\":1}"}, nullptr); }, "POST",
         "/api/v1/gamedata/save", true, R"({"key":"com.kelvado.puzzle.player_data","value":"{\"v\":1}"})"},
        {[&] { api->LoadCloudData(runner, "k/é", nullptr); }, "GET", "/api/v1/gamedata/load?key=k%2F%C3%A9", true, ""},
        {[&] { api->Redeem(runner, {"SPRING25"}, nullptr); }, "POST", "/api/v1/redeem", true, R"({"code":"SPRING25"})"},
        {[&] { api->GetLoginLegalBundle(runner, "en-US", nullptr); }, "GET", "/api/v1/legal/login-bundle?locale=en-US",
         false, ""},
        {[&] { api->GetLoginLegalBundle(runner, "", nullptr); }, "GET", "/api/v1/legal/login-bundle", false, ""},
    };
    for (const auto& c : cases) {
        // Drops the previous operation's request, so that the count and index 0 below belong to
        // this call.
        client->requests.clear();
        c.call();
        // No frame is stepped between the call and this check: an operation hands its request to
        // the transport before it returns. The assertion also guards the indexing below.
        ASSERT_EQ(client->requests.size(), 1u) << c.path;
        const NetworkRequest& r = client->requests[0];
        EXPECT_EQ(r.Method, c.method) << c.path;
        EXPECT_EQ(r.Url, std::string("https://game.example.test") + c.path);
        EXPECT_EQ(r.Headers.contains("Authorization"), c.auth) << c.path;
        EXPECT_EQ(r.Body, c.body) << c.path;
    }
}

TEST_F(GameServerApiTest, MissingConfigurationFailsAtOnceWithoutTrafficOrLogLines) {
    // One empty setting is enough to count as missing configuration.
    config->appSecret.clear();
    engine::LogCapture log;
    // Results are collected in a list so that a second callback would show up as a second entry.
    std::vector<ServiceResult<RedeemResponseData>> results;
    api->Redeem(runner, {"X"}, [&](auto r) { results.push_back(std::move(r)); });
    // The condition never holds, so this simply runs 3 steps, giving a late callback or request
    // the chance to appear.
    StepUntil([] { return false; }, 3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].Success);
    EXPECT_EQ(results[0].ErrorMessage, "Game server config is missing.");
    // Status 0 tells the caller that no HTTP exchange took place.
    EXPECT_EQ(results[0].StatusCode, 0);
    EXPECT_TRUE(client->requests.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameServerApiTest, CallbackRunsOnceAfterTheResponseWithBothLogLines) {
    // The session holds a token, yet the sign-in request below is logged with requiresAuth=False
    // and without an Authorization header.
    SignIn("eyJhbGciOiJIUzI1NiJ9.session.sig");
    // The reply is queued before the call, since the transport takes it from the queue when it
    // answers.
    client->Reply(200, R"({"code":0,"message":"ok","data":{"token":"eyJhbGciOiJIUzI1NiJ9.newsession.sig","user_id":"u_1",)"
                       R"("display_name":"Ada","expires_at":0,"expires_in":3600}})");
    engine::LogCapture log;
    int calls = 0;
    ServiceResult<AuthResponseData> result;
    api->AuthenticateWithGoogle(runner, {"google-id-token-value", "nonce-value-123", "Ada", true}, [&](auto r) {
        ++calls;
        result = std::move(r);
    });
    EXPECT_EQ(calls, 0);  // not before the transport answered
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    // A few more steps after the first callback would expose a second one.
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(result.Success);
    EXPECT_EQ(result.Data->expires_in, 3600);

    auto lines = log.Messages(engine::LogLevel::Info);
    ASSERT_EQ(lines.size(), 2u);
    // The id is the 8 characters after the opening bracket. It differs from call to call, so it is
    // read from the first line and then required in the second, which ties the request to its
    // response.
    const std::string id = lines[0].substr(std::string("GameServerApi[").size(), 8);
    // Masked values keep a short beginning and their full length: the 21 characters of the id
    // token appear as their first 8 followed by (21), and the 32-digit signature as its first 6
    // followed by (32). The display name stays readable.
    EXPECT_EQ(lines[0],
              "GameServerApi[" + id + "]: request method=POST url=https://game.example.test/api/v1/auth/google "
              "requiresAuth=False timeout=15 headers={X-App-Id=kelvado-app, X-Timestamp=1700000000, X-Sign=fa39d7...(32), "
              "Content-Type=application/json} body={\"id_token\":\"google-i...(21)\",\"nonce\":\"nonce-va...(15)\","
              "\"display_name\":\"Ada\",\"accepted_terms\":true}");
    // The raw body is masked field by field, so the new token of 20 + 1 + 10 + 1 + 3 = 35
    // characters is shortened while the rest of the JSON stays legible.
    EXPECT_EQ(lines[1],
              "GameServerApi[" + id + "]: response method=POST url=https://game.example.test/api/v1/auth/google "
              "transportSuccess=True statusCode=200 networkError=<empty> businessSuccess=True businessError=<empty> "
              "rawBody={\"code\":0,\"message\":\"ok\",\"data\":{\"token\":\"eyJhbGci...(35)\",\"user_id\":\"u_1\","
              "\"display_name\":\"Ada\",\"expires_at\":0,\"expires_in\":3600}}");
    // Searches everything captured, not just the two lines compared above. For the new token its
    // middle part is enough, because the visible beginning is allowed.
    for (const char* secret : {"s3cr3t", kExpectedSign, "google-id-token-value", "nonce-value-123", "newsession"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_F(GameServerApiTest, AuthorizedRequestLogNeverShowsTheBearerToken) {
    SignIn("bearer-token-value");
    engine::LogCapture log;
    api->LoadCloudData(runner, "k", nullptr);
    StepUntil([] { return false; }, 3);
    // Unlike the masked fields, the bearer token is replaced completely, so neither its beginning
    // nor its length is shown.
    EXPECT_TRUE(log.Contains("Authorization=Bearer <redacted>"));
    EXPECT_FALSE(log.Contains("bearer-token-value"));
}

TEST_F(GameServerApiTest, TransportFailureIsLoggedWithItsErrorAndStatus) {
    // Models a connection that failed before any HTTP status was received: status 0, an empty body
    // and a transport error.
    client->Reply(0, "", false, "Connection timed out after 1000 milliseconds");
    engine::LogCapture log;
    ServiceResult<CloudSaveLoadData> result;
    bool done = false;
    api->LoadCloudData(runner, "k", [&](auto r) { result = std::move(r), done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // The transport's own text becomes the error the caller sees, and the log line repeats it as
    // both the network and the business error.
    EXPECT_EQ(result.ErrorMessage, "Connection timed out after 1000 milliseconds");
    EXPECT_TRUE(log.Contains("transportSuccess=False statusCode=0 networkError=Connection timed out after 1000 "
                             "milliseconds businessSuccess=False businessError=Connection timed out after 1000 "
                             "milliseconds rawBody=<empty>"));
}

TEST_F(GameServerApiTest, Unauthorized401ThroughTheApiSignsTheSessionOut) {
    SignIn("stale");
    // The transport reports the 401 as a failure and still delivers a body, so the status has to
    // be looked at even when the exchange did not succeed.
    client->Reply(401, R"({"code":401,"message":"invalid session"})", false, "HTTP/1.1 401 Unauthorized");
    bool done = false;
    api->CreateRechargeOrder(runner, {"coins_small"}, [&](auto r) {
        EXPECT_EQ(r.StatusCode, 401);
        // Cleared and stored before the callback runs.
        EXPECT_EQ(prefs->GetString("auth_token"), "");
        done = true;
    });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // The session in memory must agree with the stored value, or later requests would go on
    // sending the stale token.
    EXPECT_EQ(session->Token, "");
    EXPECT_FALSE(session->HasValidToken());
}

TEST_F(GameServerApiTest, ATransportThatNeverAnswersGivesNoResponse) {
    // An empty optional stands for a transport that finishes without any response object, which
    // differs from a failed response. The caller still gets its callback, with a fixed message.
    client->replies.push_back(std::nullopt);
    ServiceResult<RedeemResponseData> result;
    bool done = false;
    api->Redeem(runner, {"X"}, [&](auto r) { result = std::move(r), done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(result.ErrorMessage, "Network layer returned no response.");
}

TEST_F(GameServerApiTest, StoppingTheRoutineAbandonsTheExchangeAndNeverCallsBack) {
    // Held replies keep the exchange open, so the call is still waiting when it is stopped.
    client->holdReplies = true;
    int calls = 0;
    engine::Coroutine call = api->Redeem(runner, {"X"}, [&](auto) { ++calls; });
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(*client->releasedExchanges, 0);
    runner.StopCoroutine(call);
    // Checked without stepping a frame: stopping the routine releases the exchange immediately,
    // and does not wait for an answer.
    EXPECT_EQ(*client->releasedExchanges, 1);

    engine::Coroutine second = api->Redeem(runner, {"Y"}, [&](auto) { ++calls; });
    // The second way to end a call: destroying the object that carries the runner must release the
    // open exchange just as StopCoroutine does.
    engine::Destroy(&runner.gameObject());
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(*client->releasedExchanges, 2);
    EXPECT_EQ(calls, 0);
}

TEST_F(GameServerApiTest, LegalBundleIsNormalisedOnSuccessOnly) {
    // This reply has no list of documents, just one named entry. Normalising turns it into a list
    // of one whose document_id is the entry's key.
    client->Reply(200, R"({"code":0,"data":{"terms_of_service":{"raw_text":"Terms text"}}})");
    std::optional<ServiceResult<LoginLegalBundleResponseData>> ok;
    api->GetLoginLegalBundle(runner, "en-US", [&](auto r) { ok = std::move(r); });
    ASSERT_TRUE(StepUntil([&] { return ok.has_value(); }));
    ASSERT_TRUE(ok->Success);
    ASSERT_EQ(ok->Data->documents->size(), 1u);
    EXPECT_EQ((*ok->Data->documents)[0]->document_id, "terms_of_service");
    // rfind with position 0 can match at the very start alone, so a result of 0 means the
    // generated id begins with this prefix.
    EXPECT_EQ(ok->Data->policy_set_id->rfind("compat_", 0), 0u);

    // HTTP succeeded, but the code of 5 makes it a business failure. The data sent along is then
    // neither normalised nor passed on.
    client->Reply(200, R"({"code":5,"message":"legal unavailable","data":{"terms_of_service":{}}})");
    std::optional<ServiceResult<LoginLegalBundleResponseData>> failed;
    api->GetLoginLegalBundle(runner, "en-US", [&](auto r) { failed = std::move(r); });
    ASSERT_TRUE(StepUntil([&] { return failed.has_value(); }));
    EXPECT_EQ(failed->ErrorMessage, "legal unavailable");
    EXPECT_FALSE(failed->Data.has_value());
}

TEST_F(GameServerApiTest, ManyCallsInFlightEachGetTheirOwnAnswer) {
    SignIn("tok");
    // Each reply carries its own number, so a mixed-up answer would show in the list of orders.
    for (int i = 0; i < 5; ++i) client->Reply(200, R"({"code":0,"data":{"order_no":"o)" + std::to_string(i) + "\"}}");
    std::vector<std::string> orders;
    for (int i = 0; i < 5; ++i)
        api->CreateRechargeOrder(runner, {"p"}, [&](auto r) { orders.push_back(r.Data->order_no); });
    // All five calls were started before the first step, so they wait at the same time. The list
    // is then compared in order, which also requires the callbacks to run in the order of the
    // calls.
    ASSERT_TRUE(StepUntil([&] { return orders.size() == 5; }));
    EXPECT_EQ(orders, (std::vector<std::string>{"o0", "o1", "o2", "o3", "o4"}));
}

}  // namespace
