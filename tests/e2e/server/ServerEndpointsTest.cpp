// The game server's endpoints over HTTPS on loopback, served by a server of this process.

#include "ServerTestSupport.h"

#include "server/AdminCommands.h"
#include "server/SessionToken.h"
#include "server/devtokens/Crypto.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace kelvado::server::testing {
namespace {

using nlohmann::json;

// Drives the endpoints of a server running in this process: sign-in, request signing, cloud save,
// purchases, gift codes and legal documents. A new fixture object per test gives a scratch
// directory, a server storing its data there and a client connected to it. Helpers mint or obtain
// tokens, post them and pass them through Remember, which collects the strings that TearDown later
// looks for in the server's log. AdminCommand runs administration commands in the same process
// against the server's data directory, and the tests then expect the running server to act on the
// change.
class ServerEndpointsTest : public ::testing::Test {
protected:
    ServerEndpointsTest() : _server(MakeTestConfig(_dir.Path())), _client(_server.Client()) {}

    // No line of the run may hold a secret or a credential the test sent.
    void TearDown() override {
        const auto& c = _server.Config();
        std::vector<std::string> secrets = {c.apps.front().appSecret, c.identityKey, c.sandboxStoreKey, c.sessionKey};
        secrets.insert(secrets.end(), _credentials.begin(), _credentials.end());
        const auto lines = _server.LogLines();
        // With no log lines the search below would pass without having checked anything.
        EXPECT_FALSE(lines.empty());
        for (const auto& line : lines)
            for (const auto& secret : secrets)
                EXPECT_EQ(line.find(secret), std::string::npos) << "log line leaks a credential: " << line;
    }

    // Returns its argument so that a call can wrap the expression that makes the credential. The
    // string must not be empty, because find locates an empty string in any line and TearDown
    // would then fail.
    std::string Remember(std::string credential) {
        _credentials.push_back(credential);
        return credential;
    }

    // Signs in through the fixture's client unless another is given, and records the session token
    // that comes back.
    std::string SignInAs(const std::string& subject, ApiClient* client = nullptr) {
        return Remember(SignIn(client ? *client : *_client, _server.Config(), subject));
    }

    // Posts the sign-in request directly instead of through SignIn, so that a test can choose the
    // nonce and the consent flag and examine a refusal. The token is recorded before it is sent,
    // so TearDown looks for refused ones too.
    Reply Auth(const std::string& idToken, const std::string& nonce, bool acceptedTerms = true) {
        Remember(idToken);
        return _client->Post("/api/v1/auth/google",
                             {{"id_token", idToken}, {"nonce", nonce}, {"display_name", "Ada"}, {"accepted_terms", acceptedTerms}});
    }

    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. The
    // caller therefore carries on after a failure, with an empty order number if the reply holds
    // none.
    std::string CreateOrder(const std::string& token, const std::string& product = "coins_small") {
        auto reply = _client->Post("/api/v1/recharge/create", {{"product_id", product}}, token);
        EXPECT_EQ(reply.Code(), 0) << reply.Message();
        return reply.Data().value("order_no", "");
    }

    // The product is fixed to coins_small, the default of CreateOrder. A test that submits another
    // product has to build its own body.
    json SubmitBody(const std::string& orderNo, const std::string& purchaseToken, const std::string& storeOrder) {
        return {{"order_no", orderNo}, {"product_id", "coins_small"}, {"purchase_token", purchaseToken}, {"order_id", storeOrder}};
    }

    // Builds an argument vector like the one main receives, with the program name first and this
    // server's data directory last: {"codes", "add"} becomes kelvado-server codes add --data-dir
    // <dir>. The pointers in argv refer into words, which must stay unchanged until the command
    // returns.
    int AdminCommand(std::vector<std::string> words) {
        std::vector<const char*> argv = {"kelvado-server"};
        for (const auto& w : words) argv.push_back(w.c_str());
        argv.push_back("--data-dir");
        argv.push_back(_server.Config().dataDir.c_str());
        std::ostringstream out, err;
        const int code = RunAdminCommand(ParseCommandLine(int(argv.size()), argv.data()), out, err);
        EXPECT_EQ(code, 0) << err.str();
        return code;
    }

    // The declaration order is the construction order and must stay as it is: the server's
    // configuration needs the directory's path, and the client comes from the server. Destruction
    // runs the other way, so the directory goes after the server that uses it.
    ScratchDirectory _dir;
    InProcessServer _server;
    std::unique_ptr<ApiClient> _client;
    std::vector<std::string> _credentials;
};

TEST_F(ServerEndpointsTest, SignInAsksForConsentThenCreatesTheUserOnce) {
    const auto& config = _server.Config();
    auto refused = Auth(MintIdToken(config, "sub-1", "n-1"), "n-1", false);
    // A refusal by the application is still HTTP 200; the failure is told by the non-zero code in
    // the body.
    EXPECT_EQ(refused.status, 200);
    EXPECT_NE(refused.Code(), 0);
    EXPECT_EQ(refused.Message(), "terms_not_accepted");

    // The refused attempt must not have created the account, or is_new_user would be false here.
    auto first = Auth(MintIdToken(config, "sub-1", "n-2"), "n-2");
    ASSERT_EQ(first.Code(), 0) << first.Message();
    const auto& data = first.Data();
    Remember(data["token"]);
    EXPECT_TRUE(data["is_new_user"].get<bool>());
    EXPECT_EQ(data["expires_in"], 7 * 24 * 3600);
    // The clock is read again after the reply, so the two times may differ a little; five seconds
    // of slack are allowed on a lifetime of 604800 seconds.
    EXPECT_NEAR(double(data["expires_at"].get<std::int64_t>()), double(NowSeconds() + 7 * 24 * 3600), 5.0);
    // Auth posts the display name "Ada", yet the account is expected to have another one, so the
    // name in the request is not the one that counts here.
    EXPECT_EQ(data["display_name"], "Player sub-1");
    // Checks the token with the server's own session key, which shows that it is bound to the
    // user_id reported beside it.
    auto session = VerifySessionToken(data["token"].get<std::string>(), config.sessionKey, NowSeconds());
    ASSERT_TRUE(session.Ok());
    EXPECT_EQ(session.userId, data["user_id"]);

    // The same subject with a new nonce must lead to the existing account: the same user_id, and
    // is_new_user now false.
    auto second = Auth(MintIdToken(config, "sub-1", "n-3"), "n-3");
    ASSERT_EQ(second.Code(), 0);
    Remember(second.Data()["token"]);
    EXPECT_FALSE(second.Data()["is_new_user"].get<bool>());
    EXPECT_EQ(second.Data()["user_id"], data["user_id"]);
}

TEST_F(ServerEndpointsTest, SignInRejectsTokensThatAreNotProperlySignedForThisRequest) {
    const auto& config = _server.Config();
    // A copy that differs in the identity key alone, so a token minted from it is wrong in its
    // signature and in nothing else.
    ServerConfig otherKeys = config;
    otherKeys.identityKey = "not-the-key";
    struct Case {
        const char* name;
        std::string token;
        std::string nonce;
    };
    // Most cases spoil one property and leave the rest valid, so a refusal points to one check. A
    // lifetime of -1 gives a token that expired a second before it was minted. In the last case
    // signature and nonce both match, so the refusal has to come from the nonce's value.
    const std::vector<Case> cases = {
        {"wrong audience", MintIdToken(config, "s", "n", 600, "other.apps.local"), "n"},
        {"nonce mismatch", MintIdToken(config, "s", "n"), "m"},
        {"expired", MintIdToken(config, "s", "n", -1), "n"},
        {"bad signature", MintIdToken(otherKeys, "s", "n"), "n"},
        {"editor stub", "editor-fake-token", "editor-nonce"},
        {"signed stub nonce", MintIdToken(config, "s", "editor-nonce"), "editor-nonce"},
    };
    for (const auto& c : cases) {
        auto reply = Auth(c.token, c.nonce);
        EXPECT_EQ(reply.status, 200) << c.name;
        EXPECT_EQ(reply.Code(), ErrorCode::InvalidIdToken) << c.name << ": " << reply.Message();
    }
}

TEST_F(ServerEndpointsTest, PlayerEndpointsAnswer401WithoutAValidBearerToken) {
    const auto& config = _server.Config();
    const std::string user = SignInAs("sub-1");
    ASSERT_FALSE(user.empty());
    // Issued 100 seconds ago for 50 seconds, so it ran out 50 seconds ago. The user and the key
    // are the real ones, which leaves expiry as the reason for refusal.
    const std::string expired =
        Remember(IssueSessionToken(VerifySessionToken(user, config.sessionKey, NowSeconds()).userId, config.sessionKey,
                                   NowSeconds() - 100, 50)
                     .token);
    // The reverse case: still in date, but signed with a key that is not the server's.
    const std::string forged = Remember(IssueSessionToken("u_someone", "guessed-key", NowSeconds(), 600).token);
    for (const std::string& bearer : {std::string(), std::string("garbage"), expired, forged}) {
        EXPECT_EQ(_client->Get("/api/v1/gamedata/load?key=k", bearer).status, 401);
        EXPECT_EQ(_client->Get("/api/v1/recharge/query?order_no=x", bearer).status, 401);
        for (const char* path : {"/api/v1/gamedata/save", "/api/v1/recharge/create", "/api/v1/recharge/submit",
                                 "/api/v1/recharge/recover", "/api/v1/redeem"}) {
            // This body lacks fields that the endpoints need, such as value or product_id. The
            // answer must still be 401, so the bearer token has to be judged before the fields.
            auto reply = _client->Post(path, {{"key", "k"}}, bearer);
            EXPECT_EQ(reply.status, 401) << path;
            EXPECT_EQ(reply.Code(), ErrorCode::Unauthorized) << path;
        }
    }
    // The same load succeeds with a valid token, so the 401 answers above were caused by the
    // bearer and not by the path or the query.
    EXPECT_EQ(_client->Get("/api/v1/gamedata/load?key=k", user).status, 200);
}

TEST_F(ServerEndpointsTest, RequestsWithoutAValidSignatureAreRefused) {
    const auto& app = _server.Config().apps.front();
    const std::string now = std::to_string(NowSeconds());
    const std::string stale = std::to_string(NowSeconds() - 301);
    // After the case with no headers, each entry has one fault: a signature made with the wrong
    // secret, an unknown app id signed with the real secret, and a correctly signed timestamp that
    // is 301 seconds old.
    const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
        {},
        {{"X-App-Id", app.appId}, {"X-Timestamp", now}, {"X-Sign", BuildRequestSign(app.appId, now, "wrong")}},
        {{"X-App-Id", "intruder"}, {"X-Timestamp", now}, {"X-Sign", BuildRequestSign("intruder", now, app.appSecret)}},
        {{"X-App-Id", app.appId}, {"X-Timestamp", stale}, {"X-Sign", BuildRequestSign(app.appId, stale, app.appSecret)}},
    };
    for (const auto& headers : cases) {
        auto reply = _client->GetWithHeaders("/api/v1/legal/login-bundle", headers);
        EXPECT_EQ(reply.status, 403);
        // Compares only the start of the message, so the server may add detail after it.
        EXPECT_TRUE(reply.Message().starts_with("invalid_signature")) << reply.Message();
    }
    // The fixture's client signs its requests, and the same path then answers normally.
    EXPECT_EQ(_client->Get("/api/v1/legal/login-bundle").status, 200);
}

TEST_F(ServerEndpointsTest, ServesOnlyOverTlsWithItsOwnCertificate) {
    // A client that trusts only the system's authorities refuses the self-signed certificate.
    httplib::SSLClient untrusting("127.0.0.1", _server.Port());
    // No certificate file is given to this client, unlike the fixture's, so the handshake must
    // fail and the result holds no response.
    untrusting.enable_server_certificate_verification(true);
    untrusting.set_connection_timeout(2);
    EXPECT_FALSE(untrusting.Get("/api/v1/legal/login-bundle"));
    httplib::Client plain("127.0.0.1", _server.Port());
    plain.set_connection_timeout(2);
    plain.set_read_timeout(2);
    auto answer = plain.Get("/api/v1/legal/login-bundle");
    // Plain HTTP sent to the TLS port may end in a dropped connection or in an error status; both
    // are accepted, as long as the content is not served. The timeouts keep a silent server from
    // stalling the test.
    EXPECT_TRUE(!answer || answer->status != 200);
    EXPECT_EQ(_client->Get("/api/v1/legal/login-bundle").status, 200);
}

TEST_F(ServerEndpointsTest, MalformedBodiesAreClearErrorsAndTheServerCarriesOn) {
    const std::string user = SignInAs("sub-1");
    // "[]" and "null" are valid JSON but not objects, and count as malformed too. The 100000 open
    // brackets try the nesting depth: they must end in a 400 and not in an exhausted stack.
    for (const std::string& body : {std::string("{"), std::string("[]"), std::string("null"), std::string(""),
                                    std::string("{\"key\":"), std::string(100000, '[')}) {
        auto reply = _client->PostRaw("/api/v1/gamedata/save", body, user);
        EXPECT_EQ(reply.status, 400) << body.substr(0, 10);
        EXPECT_EQ(reply.Code(), ErrorCode::BadRequest);
    }
    // This body parses as an object and only a field has the wrong type, so it is answered as an
    // application error in a 200 reply, unlike the 400 answers above.
    auto wrongType = _client->Post("/api/v1/gamedata/save", {{"key", 5}, {"value", "x"}}, user);
    EXPECT_EQ(wrongType.status, 200);
    EXPECT_EQ(wrongType.Code(), ErrorCode::InvalidRequest);
    EXPECT_EQ(_client->PostRaw("/api/v1/auth/google", "{\"id_token\":", "").status, 400);
    EXPECT_EQ(_client->Get("/api/v1/no-such-endpoint").status, 404);
    // The path exists but takes POST, so a GET gives 405, where an unknown path gives 404.
    EXPECT_EQ(_client->Get("/api/v1/redeem", user).status, 405);
    EXPECT_EQ(_client->Get("/api/v1/gamedata/load?key=k", user).Code(), 0);
}

TEST_F(ServerEndpointsTest, CloudSaveKeepsOneValuePerUserAndKey) {
    const std::string ada = SignInAs("ada");
    const std::string bob = SignInAs("bob");
    // Loading a key that was never saved is a success and not an error.
    auto empty = _client->Get("/api/v1/gamedata/load?key=com.kelvado.puzzle.player_data", ada);
    ASSERT_EQ(empty.Code(), 0);
    EXPECT_EQ(empty.Data()["value"], "");

    const std::string key = "com.kelvado.puzzle.player data&x=1";
    // The same key written for a query string: the space is %20, & is %26 and = is %3D. Left bare,
    // the & would end the parameter and x=1 would become another one. The save sends the key
    // unescaped in JSON, and both forms must reach the same entry.
    const std::string escaped = "com.kelvado.puzzle.player%20data%26x%3D1";
    const std::string snapshot = R"({"version":1,"cur_level":12,"item_counts":{"1001":300}})";
    auto saved = _client->Post("/api/v1/gamedata/save", {{"key", key}, {"value", snapshot}}, ada);
    ASSERT_EQ(saved.Code(), 0) << saved.Message();
    auto loaded = _client->Get("/api/v1/gamedata/load?key=" + escaped, ada);
    EXPECT_EQ(loaded.Data()["value"], snapshot);
    EXPECT_FALSE(loaded.Data()["updated_at"].get<std::string>().empty());
    // Bob asks for the key that Ada has just saved and must not see her value.
    EXPECT_EQ(_client->Get("/api/v1/gamedata/load?key=" + escaped, bob).Data()["value"], "");
    EXPECT_EQ(_client->Get("/api/v1/gamedata/load?key=", ada).Code(), ErrorCode::InvalidSaveKey);
    // 614400 bytes must get past the limit on the whole body to be refused by the limit on the
    // value, which has its own error code.
    const std::string huge(600 * 1024, 'x');
    EXPECT_EQ(_client->Post("/api/v1/gamedata/save", {{"key", key}, {"value", huge}}, ada).Code(),
              ErrorCode::SaveValueTooLarge);
}

TEST_F(ServerEndpointsTest, PurchaseIsGrantedOnceHoweverOftenItIsSubmitted) {
    const auto& config = _server.Config();
    const std::string user = SignInAs("buyer");
    const std::string order = CreateOrder(user);
    const std::string purchase = Remember(MintPurchaseToken(config, "coins_small", "GPA.1000-1", order));

    // "paid" is the answer to the request that makes the grant, and it carries the reward. Later
    // requests for the same purchase answer "granted".
    auto paid = _client->Post("/api/v1/recharge/submit", SubmitBody(order, purchase, "GPA.1000-1"), user);
    ASSERT_EQ(paid.Code(), 0) << paid.Message();
    EXPECT_EQ(paid.Data()["status"], "paid");
    // Only the first-purchase bonus: the game adds the pack's own 100 coins itself.
    EXPECT_EQ(paid.Data()["reward"], json::parse(R"({"rewards":{"coin":100}})"));

    auto replay = _client->Post("/api/v1/recharge/submit", SubmitBody(order, purchase, "GPA.1000-1"), user);
    EXPECT_EQ(replay.Data()["status"], "granted");
    auto query = _client->Get("/api/v1/recharge/query?order_no=" + order, user);
    EXPECT_EQ(query.Data()["status"], "granted");
    EXPECT_FALSE(query.Data()["can_retry"].get<bool>());

    // The same purchase from several connections at once: one answer grants, the others see it granted.
    const std::string second = CreateOrder(user);
    const std::string token = Remember(MintPurchaseToken(config, "coins_small", "GPA.1000-2", second));
    std::atomic<int> paidCount{0}, grantedCount{0};
    std::vector<std::thread> threads;
    // Even values of i submit and odd ones recover, four requests of each kind. The recover body
    // names no order, so the server has to find it from the purchase.
    for (int i = 0; i < 8; ++i) {
        // The loop variable is captured by value because it changes while the threads run. The
        // other captures are references, which stay valid because the threads are joined before
        // the test ends.
        threads.emplace_back([&, i] {
            auto client = _server.Client();
            auto reply = i % 2 == 0 ? client->Post("/api/v1/recharge/submit", SubmitBody(second, token, "GPA.1000-2"), user)
                                    : client->Post("/api/v1/recharge/recover",
                                                   {{"product_id", "coins_small"}, {"purchase_token", token},
                                                    {"order_id", "GPA.1000-2"}, {"client_trace_id", "trace-1"}},
                                                   user);
            // On an error the message takes the place of the status. It then adds to neither
            // counter, and the totals fall short of eight.
            const std::string status = reply.Code() == 0 ? reply.Data().value("status", "") : reply.Message();
            if (status == "paid") ++paidCount;
            if (status == "granted") ++grantedCount;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(paidCount, 1);
    EXPECT_EQ(grantedCount, 7);
}

TEST_F(ServerEndpointsTest, PurchasesThatDoNotMatchTheirOrderGrantNothing) {
    const auto& config = _server.Config();
    const std::string user = SignInAs("buyer");
    const std::string thief = SignInAs("thief");
    const std::string order = CreateOrder(user);
    const std::string other = Remember(MintPurchaseToken(config, "coins_large", "GPA.2", order));
    // The body and the purchase token agree on coins_large, but the order was created for
    // coins_small. The order is what decides.
    auto mismatch = _client->Post("/api/v1/recharge/submit",
                                  {{"order_no", order}, {"product_id", "coins_large"}, {"purchase_token", other}}, user);
    EXPECT_EQ(mismatch.status, 200);
    EXPECT_EQ(mismatch.Code(), ErrorCode::PurchaseMismatch);

    const std::string purchase = Remember(MintPurchaseToken(config, "coins_small", "GPA.3", order));
    // The purchase is valid but the order belongs to another user, who is told that it does not
    // exist.
    EXPECT_EQ(_client->Post("/api/v1/recharge/submit", SubmitBody(order, purchase, "GPA.3"), thief).Code(),
              ErrorCode::OrderNotFound);
    EXPECT_EQ(_client->Post("/api/v1/recharge/create", {{"product_id", "gems_1000"}}, user).Code(),
              ErrorCode::UnknownProduct);
    // The refused attempts must leave the order in its first state, or the owner's submit below
    // could not succeed.
    EXPECT_EQ(_client->Get("/api/v1/recharge/query?order_no=" + order, user).Data()["status"], "created");
    // The owner's purchase still goes through afterwards.
    EXPECT_EQ(_client->Post("/api/v1/recharge/submit", SubmitBody(order, purchase, "GPA.3"), user).Data()["status"],
              "paid");
}

TEST_F(ServerEndpointsTest, SingleUseGiftCodeRedeemedConcurrentlyGrantsOnce) {
    AdminCommand({"codes", "add", Remember("LAUNCH-ONE"), "--reward", "coin=500,undo=2", "--uses", "1"});
    std::vector<std::string> users;
    // Signing in happens before the threads start, because SignInAs appends to _credentials
    // without a lock. Eight different users make the code's own limit of one use decide the race,
    // not a limit per user.
    for (int i = 0; i < 8; ++i) users.push_back(SignInAs("player-" + std::to_string(i)));
    std::atomic<int> successes{0}, usedUp{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            // The code was added in capitals and is redeemed in small letters, so its lookup must
            // ignore case.
            auto reply = _server.Client()->Post("/api/v1/redeem", {{"code", "launch-one"}}, users[std::size_t(i)]);
            if (reply.Code() == 0) {
                ++successes;
                EXPECT_EQ(reply.Data()["reward"], json::parse(R"({"rewards":{"coin":500,"undo":2}})"));
            }
            if (reply.Code() == ErrorCode::GiftCodeUsedUp) ++usedUp;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(usedUp, 7);
    auto unknown = _client->Post("/api/v1/redeem", {{"code", "NOPE"}}, users[0]);
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(unknown.Message(), "This gift code does not exist.");
}

TEST_F(ServerEndpointsTest, LegalBundleFollowsPublishedDocuments) {
    auto before = _client->Get("/api/v1/legal/login-bundle?locale=en-US");
    ASSERT_EQ(before.Code(), 0);
    const auto& bundle = before.Data();
    ASSERT_EQ(bundle["documents"].size(), 2u);
    EXPECT_EQ(bundle["documents"][0]["document_type"], "terms_of_service");
    EXPECT_TRUE(bundle["require_checkbox"].get<bool>());
    // Kept for comparison with the identifier that the bundle has after the new document is
    // published.
    const std::string oldId = bundle["policy_set_id"];

    const auto file = _dir.Path() / "terms-v2.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command below reads it.
    std::ofstream(file) << R"({"document_type":"terms_of_service","title":"Terms of Service","version":"2.0",
        "blocks":[{"type":"paragraph","text":"New terms."}]})";
    AdminCommand({"documents", "publish", file.string()});
    auto after = _client->Get("/api/v1/legal/login-bundle");
    // The server was not restarted, so it has to notice the published document by itself. A new
    // version must also change the identifier of the set.
    EXPECT_NE(after.Data()["policy_set_id"], oldId);
    EXPECT_EQ(after.Data()["documents"][0]["version"], "2.0");
}

}  // namespace
}  // namespace kelvado::server::testing
