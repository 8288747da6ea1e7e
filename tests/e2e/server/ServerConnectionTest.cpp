// How the server treats connections: slow and silent clients never keep honest ones waiting,
// every phase of a request has its time-out, open connections are bounded, and a stop
// finishes the requests in flight.

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kelvado::server::testing {
namespace {

using nlohmann::json;

// Long enough for a loaded CI machine, far below the time-outs a stalled server would show.
constexpr int kPromptMs = 2000;

// Carries no signature, so it also serves the tests that just need a quick answer on a connection.
const std::string kHealthCheck = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// Signed for the first configured app but without a player's token, so a test can get a full API
// answer without signing in.
std::string BundleRequest(const ServerConfig& config) {
    return SignedHead("GET", "/api/v1/legal/login-bundle", config.apps.front());
}

TEST(ServerConnectionTest, SilentAndSlowClientsLeaveHonestOnesAnswered) {
    ScratchDirectory dir;
    ServerConfig config = MakeTestConfig(dir.Path());
    // The loop below leaves 16 connections hanging, 8 of each kind. If a stalled client held a
    // worker thread, two of them would be enough to block the honest requests.
    config.workerThreads = 2;
    InProcessServer server(config);
    std::vector<std::unique_ptr<RawConnection>> stalling;
    for (int i = 0; i < 8; ++i) {
        stalling.push_back(std::make_unique<RawConnection>(server.Port(), RawConnection::Layer::BareTcp));
        auto slow = std::make_unique<RawConnection>(server.Port());
        ASSERT_TRUE(slow->Open());
        // Breaks off in the middle of a header name, after a completed TLS handshake.
        slow->Send("GET /healthz HTTP/1.1\r\nHo");
        // Keeps the connection open until the test ends; destroyed here, it would no longer stall
        // anything.
        stalling.push_back(std::move(slow));
    }
    for (int i = 0; i < 3; ++i) {
        RawConnection honest(server.Port(), RawConnection::Layer::Tls, kPromptMs);
        ASSERT_TRUE(honest.Open());
        honest.Send(BundleRequest(config));
        EXPECT_EQ(honest.Read(kPromptMs).status, 200);
    }
}

// One way of falling silent, and so one phase of a connection whose time-out must fire.
struct StallCase {
    const char* name;
    RawConnection::Layer layer;
    std::string sent;  // before the client falls silent
    bool readAnswerFirst;
};

TEST(ServerConnectionTest, EveryPhaseOfARequestHasItsTimeOut) {
    ScratchDirectory dir;
    ServerConfig config = MakeTestConfig(dir.Path());
    // All three are far below the 2000 ms the test waits, so a connection that hangs is told apart
    // clearly from one that is closed in time.
    config.headerTimeoutMs = config.bodyTimeoutMs = config.idleTimeoutMs = 150;
    InProcessServer server(config);
    // The half body announces 100 bytes and sends 4, so the server is left waiting for the other
    // 96.
    const StallCase cases[] = {
        {"a bare TCP connection", RawConnection::Layer::BareTcp, "", false},
        {"a TLS connection that sends nothing", RawConnection::Layer::Tls, "", false},
        {"half a header", RawConnection::Layer::Tls, "GET /healthz HTTP/1.1\r\nHost: x\r\n", false},
        {"half a body", RawConnection::Layer::Tls,
         SignedHead("POST", "/api/v1/auth/google", config.apps.front(), {}, "Content-Length: 100\r\n") + "{\"a\"",
         false},
        {"an idle keep-alive connection", RawConnection::Layer::Tls, BundleRequest(config), true},
    };
    for (const auto& c : cases) {
        RawConnection connection(server.Port(), c.layer);
        ASSERT_TRUE(connection.Open()) << c.name;
        connection.Send(c.sent);
        // Only after its answer has been read does the connection count as idle; otherwise the
        // answer would still be on its way when the wait for closing begins.
        if (c.readAnswerFirst) {
            EXPECT_EQ(connection.Read(kPromptMs).status, 200) << c.name;
        }
        EXPECT_TRUE(connection.ClosedWithin(kPromptMs)) << c.name;
    }
}

TEST(ServerConnectionTest, AHeaderTrickledByteByByteStillTimesOut) {
    ScratchDirectory dir;
    ServerConfig config = MakeTestConfig(dir.Path());
    config.headerTimeoutMs = 200;
    InProcessServer server(config);
    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.Open());
    // 234 bytes without the blank line that ends a header. At 20 ms each they take over 4.6 s, so
    // the 200 ms must run from the start of the header: a timer restarted by every byte would
    // never fire.
    const std::string header = "GET /healthz HTTP/1.1\r\nX-Padding: " + std::string(200, 'a');
    bool closed = false;
    for (std::size_t i = 0; i < header.size() && !closed; ++i) {
        connection.Send(header.substr(i, 1));
        // The wait for closing is also the pause between two bytes.
        closed = connection.ClosedWithin(20);
    }
    EXPECT_TRUE(closed) << "a byte every 20 ms kept the connection open";
}

TEST(ServerConnectionTest, ConnectionsBeyondTheBoundAreClosedAtOnce) {
    ScratchDirectory dir;
    ServerConfig config = MakeTestConfig(dir.Path());
    config.maxConnections = 3;
    InProcessServer server(config);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.Port()));
        ASSERT_TRUE(held.back()->Open());
        held.back()->Send(BundleRequest(config));
        // A full answer proves that the server has taken the connection in, so all three places
        // are occupied before the fourth client comes.
        ASSERT_EQ(held.back()->Read(kPromptMs).status, 200);
    }
    RawConnection beyond(server.Port(), RawConnection::Layer::Tls, kPromptMs);
    // The server may close before or after the client's handshake is done, so either outcome
    // counts as refused.
    EXPECT_TRUE(!beyond.Open() || beyond.ClosedWithin(kPromptMs));

    // A place freed is a place the next client gets.
    held.pop_back();
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPromptMs);
    // The server notices the closed connection only a moment later, so early attempts may still be
    // turned away and are repeated until the deadline.
    while (status != 200 && std::chrono::steady_clock::now() < deadline) {
        RawConnection next(server.Port(), RawConnection::Layer::Tls, kPromptMs);
        if (next.Open() && next.Send(BundleRequest(config))) status = next.Read(kPromptMs).status;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(status, 200);
}

TEST(ServerConnectionTest, AClientThatDoesNotReadItsAnswersIsDropped) {
    ScratchDirectory dir;
    ServerConfig config = MakeTestConfig(dir.Path());
    config.writeTimeoutMs = 200;
    InProcessServer server(config);
    auto client = server.Client();
    const std::string bearer = SignIn(*client, config, "unread-player");
    ASSERT_EQ(client->Post("/api/v1/gamedata/save", {{"key", "big"}, {"value", std::string(500 * 1024, 'x')}}, bearer)
                  .Code(),
              0);

    // 32 MB of answers asked for at once: far more than the socket buffers hold (the raw
    // connection keeps a small receive window), so the server's writes stall until it gives the
    // client up; the wait is long against the 200 ms write time-out, also under a sanitizer.
    constexpr int kRequests = 64;
    RawConnection greedy(server.Port());
    std::string pipelined;
    for (int i = 0; i < kRequests; ++i)
        pipelined += SignedHead("GET", "/api/v1/gamedata/load?key=big", config.apps.front(), bearer);
    ASSERT_TRUE(greedy.Send(pipelined));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // Counts the answers that still arrive from the buffers; the first read without a 200 marks
    // the end of the dropped connection.
    int answers = 0;
    while (greedy.Read(kPromptMs).status == 200) ++answers;
    EXPECT_LT(answers, kRequests);
    // The stored value and the player's session are unharmed, and other clients are still served.
    EXPECT_EQ(server.Client()->Get("/api/v1/gamedata/load?key=big", bearer).Code(), 0);
}

TEST(ServerConnectionTest, HealthCheckNeedsNoSignature) {
    ScratchDirectory dir;
    InProcessServer server(MakeTestConfig(dir.Path()));
    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.Send(kHealthCheck));
    auto response = connection.Read(kPromptMs);
    EXPECT_EQ(response.status, 200);
    // Parsing without exceptions turns bad JSON into a value that is no object, so the check below
    // fails and prints the body.
    auto body = json::parse(response.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << response.body;
    EXPECT_EQ(body["code"], 0);
    EXPECT_EQ(body["data"]["status"], "ok");
}

TEST(ServerConnectionTest, StopFinishesTheRequestInFlightAndClosesIdleConnections) {
    ScratchDirectory dir;
    InProcessServer server(MakeTestConfig(dir.Path()));
    auto client = server.Client();
    const std::string bearer = SignIn(*client, server.Config(), "stopping-player");
    ASSERT_FALSE(bearer.empty());
    // Closes this client's connection, leaving only the two opened below for the stop to deal
    // with.
    client.reset();

    {
        RawConnection idle(server.Port());
        ASSERT_TRUE(idle.Send(kHealthCheck));
        ASSERT_EQ(idle.Read(kPromptMs).status, 200);

        const std::string body = json{{"key", "k"}, {"value", "saved while stopping"}}.dump();
        RawConnection inFlight(server.Port());
        // Expect: 100-continue lets the client hold back the body until the server has answered
        // the header, which fixes the moment of the stop in the middle of a request.
        ASSERT_TRUE(inFlight.Send(SignedHead("POST", "/api/v1/gamedata/save", server.Config().apps.front(), bearer,
                                             "Content-Length: " + std::to_string(body.size()) +
                                                 "\r\nExpect: 100-continue\r\n")));
        // The interim answer says the server has the header: the request is in flight.
        ASSERT_EQ(inFlight.Read(kPromptMs).status, 100);
        // Has to return while the request is still open, because its body is sent only afterwards;
        // the waiting is left to Join.
        server.Stop();
        EXPECT_TRUE(idle.ClosedWithin(kPromptMs));
        ASSERT_TRUE(inFlight.Send(body));
        auto response = inFlight.Read(kPromptMs);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(json::parse(response.body, nullptr, false).value("code", -1), 0) << response.body;
        EXPECT_TRUE(inFlight.ClosedWithin(kPromptMs));
    }  // the clients go before the wait, so that nothing lingers
    server.Join();

    // The same configuration means the same data directory and keys, so the value must have
    // reached the disk, and the token issued before the stop must still be accepted.
    ServerConfig again = server.Config();
    InProcessServer restarted(again);
    auto reader = restarted.Client();
    EXPECT_EQ(reader->Get("/api/v1/gamedata/load?key=k", bearer).Data()["value"], "saved while stopping");
}

}  // namespace
}  // namespace kelvado::server::testing
