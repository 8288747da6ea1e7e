// The real kelvado-server executable, started as a child process in development mode.

#include "ServerTestSupport.h"

#include "server/devtokens/Crypto.h"

#include <gtest/gtest.h>

#include <csignal>

namespace kelvado::server::testing {
namespace {

// The development configuration the executable finds by itself.
ServerConfig DevelopmentConfig() {
    auto loaded = LoadServerConfig(BuiltInDevelopmentConfigPath(), true);
    EXPECT_TRUE(loaded.config) << loaded.error;
    // EXPECT does not stop the test, so a failed load yields a default configuration here instead
    // of an access to an empty optional.
    return loaded.config.value_or(ServerConfig{});
}

// Port 0 lets the system choose a free port, which the tests then learn through WaitForPort.
std::vector<std::string> ServeArgs(const ScratchDirectory& dir) {
    return {"--port", "0", "--data-dir", dir.Path().string()};
}

TEST(ServerProcessTest, ServesAWholeSessionAndLogsNoCredentials) {
    ScratchDirectory dir;
    const ServerConfig config = DevelopmentConfig();
    ChildServer child(ServeArgs(dir));
    const int port = child.WaitForPort();
    ASSERT_GT(port, 0) << "no listening line";
    // The certificate lies in the child's data directory, so the client is built only after the
    // child has reported its port.
    auto client = std::make_unique<ApiClient>(port, (dir.Path() / "tls" / "server.crt").string(), config.apps.front());
    std::vector<std::string> credentials = {config.apps.front().appSecret, config.identityKey, config.sandboxStoreKey,
                                            config.sessionKey};

    EXPECT_EQ(client->Get("/api/v1/legal/login-bundle").Code(), 0);
    const std::string nonce = devtokens::RandomHex(24);
    const std::string idToken = MintIdToken(config, "desktop-player", nonce);
    credentials.push_back(idToken);
    auto signIn = client->Post("/api/v1/auth/google",
                              {{"id_token", idToken}, {"nonce", nonce}, {"display_name", "Desk"}, {"accepted_terms", true}});
    ASSERT_EQ(signIn.Code(), 0) << signIn.Message();
    const std::string bearer = signIn.Data()["token"];
    credentials.push_back(bearer);

    EXPECT_EQ(client->Get("/api/v1/gamedata/load?key=app.player_data", bearer).Data()["value"], "");
    EXPECT_EQ(client->Post("/api/v1/gamedata/save", {{"key", "app.player_data"}, {"value", "{\"version\":1}"}}, bearer).Code(), 0);
    EXPECT_EQ(client->Get("/api/v1/gamedata/load?key=app.player_data", bearer).Data()["value"], "{\"version\":1}");

    const std::string order = client->Post("/api/v1/recharge/create", {{"product_id", "no_ads"}}, bearer).Data()["order_no"];
    const std::string purchase = MintPurchaseToken(config, "no_ads", "GPA.55", order);
    credentials.push_back(purchase);
    auto paid = client->Post("/api/v1/recharge/submit",
                            {{"order_no", order}, {"product_id", "no_ads"}, {"purchase_token", purchase}, {"order_id", "GPA.55"}},
                            bearer);
    EXPECT_EQ(paid.Data()["status"], "paid");
    EXPECT_EQ(paid.Data()["reward"], nlohmann::json::parse(R"({"rewards":{"no_ads":1}})"));

    // Codes are added by the administration command while the server runs.
    const std::string code = "DESK-" + devtokens::RandomHex(4);
    credentials.push_back(code);
    std::string output;
    // This is a second process working on the data directory that the running server has open. The
    // redeem below must find the code without a restart.
    ASSERT_EQ(RunExecutable({"codes", "add", code, "--reward", "coin=50", "--data-dir", dir.Path().string()}, &output), 0)
        << output;
    EXPECT_EQ(client->Post("/api/v1/redeem", {{"code", code}}, bearer).Code(), 0);
    // The same user again: the answer is that this user has already redeemed the code, which
    // differs from the used-up error of a code with no uses left.
    EXPECT_EQ(client->Post("/api/v1/redeem", {{"code", code}}, bearer).Code(), ErrorCode::GiftCodeAlreadyRedeemed);

    // The client's idle keep-alive connection is closed by the stop, not waited for.
    EXPECT_EQ(child.Stop(SIGTERM), 0);
    // Read after the child has stopped, so that the lines it writes while shutting down are
    // included.
    const auto lines = child.Lines();
    int requestLines = 0;
    for (const auto& line : lines) {
        // A line that starts with a brace but is not valid JSON parses to a discarded value, for
        // which contains is false, so it is not counted.
        if (line.starts_with("{") && nlohmann::json::parse(line, nullptr, false).contains("method")) ++requestLines;
        for (const auto& secret : credentials)
            EXPECT_EQ(line.find(secret), std::string::npos) << "log line leaks a credential: " << line;
    }
    // One legal bundle, one sign-in, three cloud save calls, an order and its submit, and two
    // redemptions: 1 + 1 + 3 + 2 + 2 = 9. A request added to this test changes the number.
    EXPECT_EQ(requestLines, 9);
    EXPECT_NE(lines.front().find("certificate"), std::string::npos);
}

TEST(ServerProcessTest, AGrantSurvivesAKilledServer) {
    ScratchDirectory dir;
    const ServerConfig config = DevelopmentConfig();
    std::string bearer, order, purchase;
    // Captures by reference, because the three strings are filled in only later. The same request
    // can then be sent before the kill and again after the restart.
    const auto submit = [&](ApiClient& client) {
        return client.Post("/api/v1/recharge/submit", {{"order_no", order}, {"product_id", "coins_small"},
                                                       {"purchase_token", purchase}, {"order_id", "GPA.9"}},
                           bearer);
    };
    {
        ChildServer child(ServeArgs(dir));
        const int port = child.WaitForPort();
        ASSERT_GT(port, 0);
        ApiClient client(port, (dir.Path() / "tls" / "server.crt").string(), config.apps.front());
        bearer = SignIn(client, config, "crash-player");
        order = client.Post("/api/v1/recharge/create", {{"product_id", "coins_small"}}, bearer).Data()["order_no"];
        purchase = MintPurchaseToken(config, "coins_small", "GPA.9", order);
        // An ASSERT, since the rest of the test has meaning only if the client was told of the
        // grant before the kill.
        ASSERT_EQ(submit(client).Data()["status"], "paid");
        // SIGKILL cannot be caught, so the server gets no chance to write anything on its way out.
        // The expected result is 128 plus the signal number, 137 on Linux.
        EXPECT_EQ(child.Stop(SIGKILL), 128 + SIGKILL);
    }
    // Starts on the same directory, so what the first server stored is what this one has to work
    // from. The port may be a different one and is read again.
    ChildServer restarted(ServeArgs(dir));
    const int port = restarted.WaitForPort();
    ASSERT_GT(port, 0);
    {
        ApiClient client(port, (dir.Path() / "tls" / "server.crt").string(), config.apps.front());
        // "granted" and not "paid" shows that the grant was already stored when the first answer
        // went out. The old bearer token still works, so sessions outlive the process too.
        EXPECT_EQ(submit(client).Data()["status"], "granted");
        EXPECT_EQ(client.Get("/api/v1/recharge/query?order_no=" + order, bearer).Data()["status"], "granted");
    }
    EXPECT_EQ(restarted.Stop(SIGTERM), 0);
}

TEST(ServerProcessTest, RefusesToStartWithoutAUsableConfiguration) {
    ScratchDirectory dir;
    std::string output;
    // A configuration that cannot be read and a bad option value both exit with 1, while an
    // unknown option exits with 2.
    EXPECT_EQ(RunExecutable({"--config", (dir.Path() / "missing.json").string()}, &output), 1);
    EXPECT_NE(output.find("cannot read configuration file"), std::string::npos) << output;
    EXPECT_EQ(RunExecutable({"--port", "x"}, &output), 1);
    EXPECT_EQ(RunExecutable({"--bogus"}, &output), 2);
}

}  // namespace
}  // namespace kelvado::server::testing
