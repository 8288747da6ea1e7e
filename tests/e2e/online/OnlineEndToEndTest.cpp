// The game's online client driving the real kelvado-server (a child process on a loopback
// port, fresh data directory, development mode) through the engine's web requests over TLS
// verified against the server's own certificate, inside a stepped app.

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/WebRequest.h"
#include "server/devtokens/Crypto.h"
#include "src/online/GameServerApi.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "src/online/JwtSession.h"
#include "src/online/WebRequestNetworkClient.h"
#include "tests/e2e/server/ServerTestSupport.h"

using namespace Kelvado::OnlineSdk;
namespace srv = kelvado::server;
namespace srvtest = kelvado::server::testing;

namespace {

// Carries no behaviour; the API calls run their coroutines on it, which is how
// AbandonedRequestIsReleased can stop one.
struct Runner : engine::Component {};

// A TCP port that accepts connections into its backlog and never serves them.
class SilentListener {
public:
    SilentListener() {
        // Nothing here calls accept: the kernel completes the TCP handshake for a listening socket
        // by itself, so a client connects and then waits in vain for the answer to its TLS
        // greeting.
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed sin_port asks the kernel for a free port, so parallel test runs do not
        // collide; getsockname below reads back which one it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 8);
        // getsockname reads this as the size of the buffer before overwriting it, so it must be
        // set first.
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(_fd); }
    int Port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// An HTTPS server with the game server's certificate that answers every request with a fixed
// status and body, for answers the real server never gives.
class CannedServer {
public:
    // The certificate and key come from the running server's data directory, so that server must
    // be up first. A client that trusts the real server then accepts this one too, and the test
    // reaches the body instead of failing in TLS.
    CannedServer(const std::filesystem::path& tlsDir, int status, std::string body)
        : _server((tlsDir / "server.crt").c_str(), (tlsDir / "server.key").c_str()) {
        // Captures by value, because the handler is called long after the constructor's arguments
        // are gone.
        auto handler = [status, body](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "text/html");
        };
        _server.set_keep_alive_max_count(1);  // so stopping it never waits on an idle connection
        _server.Get(".*", handler);
        _server.Post(".*", handler);
        // Binding before the thread starts makes the port known, and connections possible, by the
        // time the constructor returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop(), hence the thread. The loop below waits until the
        // server is running, so that a destructor that follows at once has a running server to
        // stop and its join returns.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CannedServer() {
        // The order matters: stop() makes listen_after_bind return, and only then can join()
        // finish. Destroying a thread that is still joinable would end the whole test program.
        _server.stop();
        _thread.join();
    }
    int Port() const { return _port; }

private:
    httplib::SSLServer _server;
    std::thread _thread;
    int _port = 0;
};

// Each test gets its own server process, data directories and app. The tests talk through `api`,
// or through further clients from MakeApi, and the frames that move a request forward come only
// from StepWhile or a direct app.Step.
class OnlineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The child server below is given the same config file, so the keys read here can mint ID
        // and purchase tokens that it accepts.
        auto loaded = srv::LoadServerConfig(KELVADO_DEPLOY_CONFIG, true);
        ASSERT_TRUE(loaded.config) << loaded.error;
        dev = *loaded.config;
        remember = {dev.apps.front().appSecret, dev.identityKey, dev.sandboxStoreKey, dev.sessionKey};

        // Port 0 lets the server choose a free port, which WaitForPort then reports. The wait also
        // matters for the certificate, which lies in the server's data directory and is used
        // further down.
        server = std::make_unique<srvtest::ChildServer>(std::vector<std::string>{
            "--port", "0", "--data-dir", (dir.Path() / "server").string(), "--dev-config", KELVADO_DEPLOY_CONFIG});
        port = server->WaitForPort();
        ASSERT_GT(port, 0) << "the server did not come up";

        engine::PlatformSetup setup;
        setup.dataDir = (dir.Path() / "client").string();
        // Keeps the preferences off the disk, so a stored session cannot pass from one test to the
        // next.
        setup.inMemoryPrefs = true;
        setup.resourcesRoot = KELVADO_RESOURCES_DIR;
        setup.logToFile = false;
        engine::InstallPlatformServices(app, setup);
        prefs = app.GetService<engine::Prefs>();

        // The configuration as the game ships it, pointed at this server and its certificate.
        config = std::make_shared<GoogleSdkLocalConfig>(GoogleSdkLocalConfig::Load());
        ASSERT_EQ(config->appSecret, dev.apps.front().appSecret) << "the built asset lacks the injected secret";
        config->gameServerBaseUrl = "https://127.0.0.1:" + std::to_string(port) + "/";
        config->caBundlePath = CertificateFile();
        // `session` is still null here, so MakeApi creates it from `prefs`; both `prefs` and
        // `config` must therefore be set before this line.
        api = MakeApi(config, session);
    }

    // Searches the game's log and the server's output for every remembered credential, after each
    // test. GoogleTest also calls this when SetUp failed, so `server` may still be null.
    void TearDown() override {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) lines.push_back(line.message);
        if (server) {
            for (const auto& line : server->Lines()) lines.push_back(line);
        }
        for (const auto& secret : remember) {
            // Finding an empty string succeeds at position 0 of any line, so an unset key would
            // fail every test.
            if (secret.empty()) continue;
            for (const auto& line : lines) EXPECT_EQ(line.find(secret), std::string::npos) << "credential in log: " << line;
        }
    }

    std::string CertificateFile() const { return (dir.Path() / "server" / "tls" / "server.crt").string(); }

    // A null `s` is filled with a session loaded from the preferences; one that is already set is
    // shared as it is. This lets a test give a second client, with another config, the very
    // session it then inspects.
    std::unique_ptr<GameServerApi> MakeApi(std::shared_ptr<GoogleSdkLocalConfig> c, std::shared_ptr<JwtSession>& s) {
        if (!s) s = std::make_shared<JwtSession>(JwtSession::Load(*prefs));
        return std::make_unique<GameServerApi>(std::move(c), transport, s);
    }

    // Runs one call to its callback, stepping frames on real time.
    template <class T, class Start>
    ServiceResult<T> Await(Start start, double timeoutSeconds = 15) {
        // Stays empty until the callback runs, which tells "no answer yet" apart from an answer
        // that reports failure.
        std::optional<ServiceResult<T>> result;
        start([&result](ServiceResult<T> r) { result = std::move(r); });
        StepWhile([&] { return !result.has_value(); }, timeoutSeconds);
        // An ASSERT cannot be used in a function that returns a value. The test goes on with the
        // failed result below, so callers can read its fields without checking for a missing
        // answer.
        EXPECT_TRUE(result.has_value()) << "no answer in time";
        return result.value_or(ServiceResult<T>::Fail("no answer", 0, ""));
    }

    // Returns without a word when the deadline passes, so the caller must check for itself that
    // what it waited for has happened.
    template <class F>
    void StepWhile(F pending, double timeoutSeconds = 15) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (pending() && std::chrono::steady_clock::now() < deadline) {
            // The short real sleep after each step leaves the processor to the server process and
            // the network; stepping alone would advance game time but not give them time to
            // answer.
            app.Step(0.001f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Signs a player in through the API and keeps the session as the game does.
    void SignIn(GameServerApi& client, JwtSession& into, const std::string& subject) {
        // The same nonce goes into the minted ID token and into the request, so the two belong
        // together.
        const std::string nonce = kelvado::devtokens::RandomHex(24);
        const std::string idToken = srvtest::MintIdToken(dev, subject, nonce);
        // Remembered before the request is sent, so a refused sign-in is covered by the log check
        // as well.
        remember.insert(remember.end(), {nonce, idToken});
        auto result = Await<AuthResponseData>(
            [&](auto cb) { client.AuthenticateWithGoogle(runner, {idToken, nonce, subject, true}, cb); });
        // A failed ASSERT leaves only this helper; the calling test carries on without a token.
        ASSERT_TRUE(result.Success) << result.ErrorMessage;
        into.UpdateFromAuth(result.Data);
        into.Save();
        // The token exists only after UpdateFromAuth, so it cannot be remembered any earlier.
        remember.push_back(into.Token);
    }

    std::string NewPurchaseToken(const std::string& productId, const std::string& storeOrderId, const std::string& orderNo) {
        std::string token = srvtest::MintPurchaseToken(dev, productId, storeOrderId, orderNo);
        remember.push_back(token);
        return token;
    }

    std::string AddGiftCode(const std::string& reward, int uses) {
        // RandomHex(4) gives 8 hex digits, so with the prefix the code has 12 characters; the
        // first test relies on that length when it checks the masked log line.
        const std::string code = "E2E-" + kelvado::devtokens::RandomHex(4);
        remember.push_back(code);
        std::string output;
        // Adds the code with the server's own command line, working on the data directory of the
        // server that is already running; the code must be usable there without a restart.
        EXPECT_EQ(srvtest::RunExecutable({"codes", "add", code, "--reward", reward, "--uses", std::to_string(uses),
                                          "--data-dir", (dir.Path() / "server").string()},
                                         &output),
                  0)
            << output;
        return code;
    }

    engine::LogCapture log;
    // Declared before `server`, so it is destroyed after it and the directory outlives the process
    // that writes to it.
    srvtest::ScratchDirectory dir;
    srv::ServerConfig dev;
    std::vector<std::string> remember;  // credentials that no log line may contain
    std::unique_ptr<srvtest::ChildServer> server;
    int port = 0;
    engine::App app;
    // Members are initialised in the order of their declaration, so `app` already exists when this
    // object is created.
    Runner& runner = engine::GameObject::Create("Runner").AddComponent<Runner>();
    // Looked up in the app's services during SetUp; not owned here.
    engine::Prefs* prefs = nullptr;
    std::shared_ptr<GoogleSdkLocalConfig> config;
    std::shared_ptr<INetworkClient> transport = std::make_shared<WebRequestNetworkClient>();
    std::shared_ptr<JwtSession> session;
    std::unique_ptr<GameServerApi> api;
};

TEST_F(OnlineEndToEnd, EveryOperationSucceedsAgainstTheServer) {
    // Called before any sign-in, so it also shows that the legal documents can be fetched without
    // a session.
    auto legal = Await<LoginLegalBundleResponseData>([&](auto cb) { api->GetLoginLegalBundle(runner, "en-US", cb); });
    ASSERT_TRUE(legal.Success) << legal.ErrorMessage;
    ASSERT_TRUE(legal.Data->documents && legal.Data->documents->size() >= 2);
    EXPECT_EQ((*legal.Data->documents)[0]->document_type, "terms_of_service");
    EXPECT_FALSE(legal.Data->policy_set_id.value_or("").empty());

    SignIn(*api, *session, "e2e-player");
    EXPECT_TRUE(session->HasValidToken());
    // Save() has written the token through to the preferences, where the next start of the game
    // would load it.
    EXPECT_EQ(prefs->GetString("auth_token"), session->Token);

    const std::string key = config->GetCloudSaveKey();
    // The value is itself JSON text with escaped quotes inside, sent as a string within a JSON
    // body. It must come back character for character, so one layer of escaping too many or too
    // few on the way shows up below.
    auto saved = Await<engine::json::Value>(
        [&](auto cb) { api->SaveCloudData(runner, {key, R"({"version":1,"cur_level":7,"name":"a \"quoted\" name"})"}, cb); });
    ASSERT_TRUE(saved.Success) << saved.ErrorMessage;
    auto loaded = Await<CloudSaveLoadData>([&](auto cb) { api->LoadCloudData(runner, key, cb); });
    ASSERT_TRUE(loaded.Success) << loaded.ErrorMessage;
    EXPECT_EQ(loaded.Data->value, R"({"version":1,"cur_level":7,"name":"a \"quoted\" name"})");

    auto order = Await<RechargeCreateResponseData>([&](auto cb) { api->CreateRechargeOrder(runner, {"no_ads"}, cb); });
    ASSERT_TRUE(order.Success) << order.ErrorMessage;
    const std::string orderNo = order.Data->order_no;
    // The order number is part of the purchase token, so the token can only be minted once the
    // order exists.
    const std::string purchase = NewPurchaseToken("no_ads", "GPA.E2E-1", orderNo);
    auto paid = Await<RechargeSubmitResponseData>(
        [&](auto cb) { api->SubmitRechargePurchase(runner, {orderNo, "no_ads", purchase, "GPA.E2E-1"}, cb); });
    ASSERT_TRUE(paid.Success) << paid.ErrorMessage;
    EXPECT_TRUE(paid.Data->verified);
    EXPECT_EQ(paid.Data->status, "paid");
    EXPECT_EQ(paid.Data->reward["rewards"]["no_ads"], 1);

    // Asks the server again instead of relying on the submit's answer, to see that the grant was
    // recorded with the order.
    auto query = Await<RechargeQueryResponseData>([&](auto cb) { api->QueryRechargeOrder(runner, orderNo, cb); });
    ASSERT_TRUE(query.Success) << query.ErrorMessage;
    EXPECT_EQ(query.Data->grant_status, "granted");

    // A purchase whose order number never reached the store: recovery finds or makes the order.
    const std::string orphan = NewPurchaseToken("coins_small", "GPA.E2E-2", "");
    auto recovered = Await<RechargeRecoverResponseData>(
        [&](auto cb) { api->RecoverRechargeOrder(runner, {"coins_small", orphan, "GPA.E2E-2", "trace-1"}, cb); });
    ASSERT_TRUE(recovered.Success) << recovered.ErrorMessage;
    EXPECT_EQ(recovered.Data->status, "paid");
    EXPECT_TRUE(recovered.Data->recovery_mode);
    EXPECT_FALSE(recovered.Data->order_no.empty());

    // One use is enough, since the code is redeemed once; the `coin=500` given here is the amount
    // expected in the reward below.
    const std::string code = AddGiftCode("coin=500,undo=2", 1);
    auto redeemed = Await<RedeemResponseData>([&](auto cb) { api->Redeem(runner, {code}, cb); });
    ASSERT_TRUE(redeemed.Success) << redeemed.ErrorMessage;
    EXPECT_EQ(redeemed.Data->reward["rewards"]["coin"], 500);
    // Only the length of the code may appear in the log: "E2E-" and 8 hex digits make 12.
    EXPECT_TRUE(log.Contains("body={\"code\":\"<masked>(12)\"}"));
}

TEST_F(OnlineEndToEnd, BusinessErrorsArriveWithTheServersMessage) {
    const std::string nonce = kelvado::devtokens::RandomHex(24);
    const std::string idToken = srvtest::MintIdToken(dev, "undecided", nonce);
    remember.insert(remember.end(), {nonce, idToken});
    // The last field is false where SignIn passes true; token and nonce are otherwise made in the
    // same way, so the refusal comes from that field alone.
    auto refused = Await<AuthResponseData>(
        [&](auto cb) { api->AuthenticateWithGoogle(runner, {idToken, nonce, "undecided", false}, cb); });
    EXPECT_FALSE(refused.Success);
    // The HTTP exchange itself succeeded; the failure is in the body, so a caller has to look at
    // Success and not at the status.
    EXPECT_EQ(refused.StatusCode, 200);
    EXPECT_EQ(refused.ErrorMessage, "terms_not_accepted");

    SignIn(*api, *session, "e2e-errors");
    auto unknownCode = Await<RedeemResponseData>([&](auto cb) { api->Redeem(runner, {"NO-SUCH-CODE"}, cb); });
    EXPECT_EQ(unknownCode.ErrorMessage, "This gift code does not exist.");
    auto unknownProduct = Await<RechargeCreateResponseData>([&](auto cb) { api->CreateRechargeOrder(runner, {"gold_bar"}, cb); });
    EXPECT_EQ(unknownProduct.ErrorMessage, "unknown_product");
    EXPECT_TRUE(session->HasValidToken());  // business errors leave the session alone
}

TEST_F(OnlineEndToEnd, Unauthorized401ClearsTheStoredToken) {
    session->Token = "not-a-session-token";
    // The expiry lies an hour ahead, so the token is refused for what it is and not for its age.
    session->ExpiresAt = srvtest::NowSeconds() + 3600;
    session->Save();
    auto result = Await<CloudSaveLoadData>([&](auto cb) { api->LoadCloudData(runner, config->GetCloudSaveKey(), cb); });
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.StatusCode, 401);
    EXPECT_FALSE(result.RawBody.empty());
    // Both copies must go, the one in memory and the one in the preferences; if the stored one
    // stayed, the next load would bring the refused token back.
    EXPECT_EQ(session->Token, "");
    EXPECT_EQ(prefs->GetString("auth_token"), "");
    EXPECT_EQ(prefs->GetString("auth_expires_at"), "0");
}

TEST_F(OnlineEndToEnd, WrongSignatureIsRefusedWithoutTouchingTheSession) {
    SignIn(*api, *session, "e2e-signature");
    // A copy, so that the wrong secret does not reach `config`, which the fixture's own client
    // uses.
    auto forged = std::make_shared<GoogleSdkLocalConfig>(*config);
    forged->appSecret = "not-the-secret";
    // Shares the signed-in session with the forging client, so the last check sees whatever that
    // client did to it.
    auto forgedApi = MakeApi(forged, session);
    auto result = Await<CloudSaveLoadData>([&](auto cb) { forgedApi->LoadCloudData(runner, "k", cb); });
    EXPECT_FALSE(result.Success);
    // A 403 blames the request and not the player's token: unlike the 401 in the test above, it
    // must not sign the player out.
    EXPECT_EQ(result.StatusCode, 403);
    // For an HTTP error the message is the status line; the server's own reason is found only in
    // RawBody.
    EXPECT_EQ(result.ErrorMessage, "HTTP/1.1 403 Forbidden");
    EXPECT_NE(result.RawBody.find("invalid_signature"), std::string::npos);
    EXPECT_TRUE(session->HasValidToken());
}

TEST_F(OnlineEndToEnd, MalformedAndEmptyBodiesAreReportedNotTrusted) {
    // Both servers answer 200, so the failures below can come only from the way the body is read.
    CannedServer html(dir.Path() / "server" / "tls", 200, "<html>maintenance window</html>");
    CannedServer empty(dir.Path() / "server" / "tls", 200, "");
    auto at = [&](int p) {
        // Only the address changes; the copy keeps the certificate path, which also fits the
        // canned servers.
        auto c = std::make_shared<GoogleSdkLocalConfig>(*config);
        c->gameServerBaseUrl = "https://127.0.0.1:" + std::to_string(p);
        return MakeApi(c, session);
    };
    auto htmlApi = at(html.Port());
    auto malformed = Await<RedeemResponseData>([&](auto cb) { htmlApi->Redeem(runner, {"X"}, cb); });
    EXPECT_FALSE(malformed.Success);
    // rfind with position 0 tests for a prefix; the rest of the message is the parser's own text
    // and is left open.
    EXPECT_EQ(malformed.ErrorMessage.rfind("Response parse failed: ", 0), 0u) << malformed.ErrorMessage;
    EXPECT_EQ(malformed.RawBody, "<html>maintenance window</html>");
    // The body has 31 characters, of which the log quotes the first 24 and then an ellipsis, so a
    // long page cannot flood it.
    EXPECT_TRUE(log.Contains("rawBody=<non-json length=31> <html>maintenance window..."));

    auto emptyApi = at(empty.Port());
    auto nothing = Await<RedeemResponseData>([&](auto cb) { emptyApi->Redeem(runner, {"X"}, cb); });
    EXPECT_EQ(nothing.ErrorMessage, "Response payload is empty.");
}

TEST_F(OnlineEndToEnd, ServerThatNeverAnswersTimesOut) {
    SilentListener silent;
    auto c = std::make_shared<GoogleSdkLocalConfig>(*config);
    c->gameServerBaseUrl = "https://127.0.0.1:" + std::to_string(silent.Port());
    c->timeoutSeconds = 1;
    auto silentApi = MakeApi(c, session);
    const auto started = std::chrono::steady_clock::now();
    // The wait of 10 s is longer than the 5 s allowed below, so a late time-out is still received
    // and measured.
    auto result = Await<LoginLegalBundleResponseData>([&](auto cb) { silentApi->GetLoginLegalBundle(runner, "", cb); }, 10);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.StatusCode, 0);
    // Await's own fallback also has status 0, but its message is "no answer"; this text proves
    // that the client gave up by itself.
    EXPECT_NE(result.ErrorMessage.find("timed out"), std::string::npos) << result.ErrorMessage;
    // Slightly under the configured second, to allow for timer rounding; the upper bound leaves
    // room for a slow machine.
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 5.0);
}

TEST_F(OnlineEndToEnd, AbandonedRequestIsReleased) {
    SilentListener silent;
    auto c = std::make_shared<GoogleSdkLocalConfig>(*config);
    c->gameServerBaseUrl = "https://127.0.0.1:" + std::to_string(silent.Port());
    c->timeoutSeconds = 0;  // no time-out at all
    auto silentApi = MakeApi(c, session);
    int calls = 0;
    engine::Coroutine call = silentApi->GetLoginLegalBundle(runner, "", [&](auto) { ++calls; });
    // Some frames for the request to get under way; with no time-out and a silent peer it can only
    // stay pending.
    for (int i = 0; i < 20; ++i) app.Step(0.01f);
    auto* requests = app.GetService<engine::WebRequestManager>();
    EXPECT_EQ(requests->PendingCount(), 1u);
    runner.StopCoroutine(call);
    // Checked before another frame is stepped: stopping the coroutine must release the request at
    // once.
    EXPECT_EQ(requests->PendingCount(), 0u);
    // Gives a late callback the chance to show itself before the count is checked.
    for (int i = 0; i < 5; ++i) app.Step(0.01f);
    EXPECT_EQ(calls, 0);
}

TEST_F(OnlineEndToEnd, ReplayedAndConcurrentSubmitsGrantOnce) {
    SignIn(*api, *session, "e2e-replay");
    auto order = Await<RechargeCreateResponseData>([&](auto cb) { api->CreateRechargeOrder(runner, {"coins_small"}, cb); });
    ASSERT_TRUE(order.Success);
    const std::string token = NewPurchaseToken("coins_small", "GPA.E2E-R", order.Data->order_no);
    const RechargeSubmitRequest submit{order.Data->order_no, "coins_small", token, "GPA.E2E-R"};

    // Three submits of the same purchase in flight at once, then a replay afterwards.
    std::vector<ServiceResult<RechargeSubmitResponseData>> answers;
    // No frame is stepped between the three calls, so none of them can have been answered before
    // the last is started.
    for (int i = 0; i < 3; ++i) api->SubmitRechargePurchase(runner, submit, [&](auto r) { answers.push_back(std::move(r)); });
    StepWhile([&] { return answers.size() < 3; });
    answers.push_back(Await<RechargeSubmitResponseData>([&](auto cb) { api->SubmitRechargePurchase(runner, submit, cb); }));
    // StepWhile may have run out of time, so the count shows whether all three answers and the
    // replay arrived.
    ASSERT_EQ(answers.size(), 4u);
    int paid = 0;
    for (const auto& a : answers) {
        ASSERT_TRUE(a.Success) << a.ErrorMessage;
        // The submit that makes the grant answers "paid" and the others "granted". Which of the
        // three comes first is open, so the test counts instead of looking at an index.
        if (a.Data->status == "paid") ++paid;
        else EXPECT_EQ(a.Data->status, "granted");
    }
    EXPECT_EQ(paid, 1);
}

TEST_F(OnlineEndToEnd, ConcurrentRedemptionOfASingleUseCodeGrantsOnce) {
    const std::string code = AddGiftCode("coin=100", 1);
    std::vector<std::shared_ptr<JwtSession>> sessions;
    std::vector<std::unique_ptr<GameServerApi>> players;
    for (int i = 0; i < 4; ++i) {
        // Each player needs a session of its own; with a shared one, every sign-in would replace
        // the token of the player before, and all requests would come from the last.
        sessions.push_back(std::make_shared<JwtSession>());
        players.push_back(std::make_unique<GameServerApi>(config, transport, sessions.back()));
        SignIn(*players.back(), *sessions.back(), "e2e-redeemer-" + std::to_string(i));
    }
    std::vector<ServiceResult<RedeemResponseData>> answers;
    // All four requests are started before the next frame, so they compete for the single use; any
    // one of them may win.
    for (auto& player : players) player->Redeem(runner, {code}, [&](auto r) { answers.push_back(std::move(r)); });
    StepWhile([&] { return answers.size() < players.size(); });
    ASSERT_EQ(answers.size(), players.size());
    int granted = 0;
    for (const auto& a : answers) {
        if (a.Success) ++granted;
        else EXPECT_EQ(a.ErrorMessage, "This gift code has already been used up.");
    }
    EXPECT_EQ(granted, 1);
}

// Without the platform's request service the client runs its own, polled by the app.
TEST(OnlineTransport, WorksInAnAppWithoutARequestService) {
    // Declared before the server, so the process is gone before its directory is removed. The
    // fixture is not used because its SetUp installs the platform services this test must do
    // without.
    srvtest::ScratchDirectory dir;
    srvtest::ChildServer server({"--port", "0", "--data-dir", dir.Path().string(), "--dev-config", KELVADO_DEPLOY_CONFIG});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0);
    engine::App app;
    Runner& runner = engine::GameObject::Create("Runner").AddComponent<Runner>();
    // The resources are passed in explicitly, since no installed service could supply them here.
    auto config = std::make_shared<GoogleSdkLocalConfig>(
        GoogleSdkLocalConfig::Load(engine::Resources(KELVADO_RESOURCES_DIR)));
    config->gameServerBaseUrl = "https://127.0.0.1:" + std::to_string(port);
    // The data directory is the scratch directory itself, so the certificate lies one level higher
    // than in the fixture.
    config->caBundlePath = (dir.Path() / "tls" / "server.crt").string();
    GameServerApi api(config, std::make_shared<WebRequestNetworkClient>(), std::make_shared<JwtSession>());
    std::optional<ServiceResult<LoginLegalBundleResponseData>> result;
    api.GetLoginLegalBundle(runner, "en-US", [&](auto r) { result = std::move(r); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!result && std::chrono::steady_clock::now() < deadline) {
        app.Step(0.001f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Success) << result->ErrorMessage;
}

// Without the server's certificate the connection is refused: TLS is verified.
TEST_F(OnlineEndToEnd, UntrustedCertificateIsRefused) {
    auto c = std::make_shared<GoogleSdkLocalConfig>(*config);
    // The only difference from the configuration that works in the other tests, so the refusal can
    // be put down to the certificate.
    c->caBundlePath.clear();
    auto untrusting = MakeApi(c, session);
    auto result = Await<LoginLegalBundleResponseData>([&](auto cb) { untrusting->GetLoginLegalBundle(runner, "", cb); });
    EXPECT_FALSE(result.Success);
    // Zero means that no HTTP answer arrived at all: the connection failed before a request could
    // be served.
    EXPECT_EQ(result.StatusCode, 0);
}

}  // namespace
