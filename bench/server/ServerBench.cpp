// Throughput and latency of the game server on loopback: signed, authenticated cloud-save
// loads over HTTPS keep-alive connections, one connection per benchmark thread. Reports
// items_per_second (loads per second, all threads together) and p99_ms (99th percentile
// latency of one load, averaged over threads). Target: >= 3,000 loads/s and p99 < 20 ms
// on 2 cores.

#include "server/GameServer.h"
#include "server/RequestSignature.h"
#include "server/devtokens/Crypto.h"
#include "server/devtokens/DevIdentityToken.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace kelvado::server;
using Clock = std::chrono::steady_clock;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One server for the whole program, with one signed-in player whose save exists.
class BenchServer {
public:
    BenchServer() : _dir(std::filesystem::temp_directory_path() / ("kelvado-server-bench-" + kelvado::devtokens::RandomHex(6))) {
        config.developmentMode = true;
        config.apps = {{"bench-app", kelvado::devtokens::RandomHex(16)}};
        config.webClientId = "bench.apps.local";
        config.identityKey = kelvado::devtokens::RandomHex(32);
        config.sandboxStoreKey = kelvado::devtokens::RandomHex(32);
        config.sessionKey = kelvado::devtokens::RandomHex(32);
        // Port 0 asks for a free port; NewClient takes the actual one from the server after Start.
        config.port = 0;
        config.dataDir = _dir.string();
        _server = std::make_unique<GameServer>(ServerOptions{config, [](const std::string&) {}, nullptr});
        // Start reports failure as text, empty on success, and has to succeed before the thread
        // enters Run.
        if (auto error = _server->Start(); !error.empty()) throw std::runtime_error(error);
        // Run occupies its own thread until Stop, while this one goes on to act as the server's
        // first client.
        _thread = std::thread([this] { _server->Run(); });

        auto client = NewClient();
        const std::string nonce = kelvado::devtokens::RandomHex(24);
        const std::string idToken = kelvado::devtokens::CreateDevIdentityToken(
            {"bench-player", "Bench", config.webClientId, Now(), Now() + 3600, nonce}, config.identityKey);
        auto signIn = client->Post("/api/v1/auth/google", Headers(""),
                                   nlohmann::json{{"id_token", idToken}, {"nonce", nonce}, {"accepted_terms", true}}.dump(),
                                   "application/json");
        bearer = nlohmann::json::parse(signIn->body)["data"]["token"];
        const std::string snapshot(2000, 'x');  // about the size of a real progress snapshot
        client->Post("/api/v1/gamedata/save", Headers(bearer),
                     nlohmann::json{{"key", "bench.player_data"}, {"value", snapshot}}.dump(), "application/json");
    }

    // Stop comes first because join waits for Run to return; the directory goes last, when the
    // server no longer uses it.
    ~BenchServer() {
        _server->Stop();
        _thread.join();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // The server's own certificate serves as the CA, so verification can stay on. Without Nagle's
    // delay, small requests leave at once.
    std::unique_ptr<httplib::SSLClient> NewClient() const {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", _server->Port());
        client->set_ca_cert_path(_server->CertificateFile().c_str());
        client->enable_server_certificate_verification(true);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        return client;
    }

    // Signs with the current time on each call. An empty token leaves out Authorization, as for
    // the sign-in.
    httplib::Headers Headers(const std::string& token) const {
        const std::string ts = std::to_string(Now());
        const auto& app = config.apps.front();
        httplib::Headers headers = {
            {"X-App-Id", app.appId}, {"X-Timestamp", ts}, {"X-Sign", BuildRequestSign(app.appId, ts, app.appSecret)}};
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return headers;
    }

    ServerConfig config;
    std::string bearer;

private:
    std::filesystem::path _dir;
    std::unique_ptr<GameServer> _server;
    std::thread _thread;
};

// A function-local static is built once even when several benchmark threads arrive together: the
// others wait until the player's save has been sent.
BenchServer& Server() {
    static BenchServer server;
    return server;
}

// Runs once in each benchmark thread, with its own client and latencies; the threads share only
// the server, whose config and token they just read.
void BM_CloudSaveLoad(benchmark::State& state) {
    BenchServer& server = Server();
    auto client = server.NewClient();
    std::vector<double> latencies;
    latencies.reserve(100000);
    for (auto _ : state) {
        const auto started = Clock::now();
        // The latency includes building and signing the headers, and for a client's first request
        // also the TLS handshake, since httplib connects on first use.
        auto reply = client->Get("/api/v1/gamedata/load?key=bench.player_data", server.Headers(server.bearer));
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        if (!reply || reply->status != 200) {
            // The library requires leaving the loop after SkipWithError.
            state.SkipWithError("load failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        // With 200 samples the index is 198, the second largest; with 100 or fewer it is the
        // largest.
        const double p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        // kAvgThreads divides the sum of the threads' values by their number, so this is a mean of
        // percentiles, not the percentile of all loads.
        state.counters["p99_ms"] = benchmark::Counter(p99, benchmark::Counter::kAvgThreads);
    }
}
// Real time is the base of the rate because the client threads spend much of a load waiting, which
// CPU time would not count.
BENCHMARK(BM_CloudSaveLoad)->Threads(1)->Threads(4)->Threads(8)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
