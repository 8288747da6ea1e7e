#include "ServerTestSupport.h"

#include "server/RequestSignature.h"
#include "server/devtokens/Crypto.h"
#include "server/devtokens/DevIdentityToken.h"
#include "server/devtokens/SandboxPurchaseToken.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelvado::server::testing {

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ScratchDirectory::ScratchDirectory()
    : _path(std::filesystem::temp_directory_path() / ("kelvado-server-e2e-" + devtokens::RandomHex(8))) {
    std::filesystem::create_directories(_path);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

ServerConfig MakeTestConfig(const std::filesystem::path& dataDir) {
    ServerConfig config;
    config.developmentMode = true;
    config.apps = {{"test-app", devtokens::RandomHex(16)}};
    config.webClientId = "test-client.apps.local";
    config.identityKey = devtokens::RandomHex(32);
    config.sandboxStoreKey = devtokens::RandomHex(32);
    config.sessionKey = devtokens::RandomHex(32);
    config.port = 0;
    config.dataDir = dataDir.string();
    config.workerThreads = 16;
    return config;
}

namespace {

Reply ToReply(const httplib::Result& result) {
    Reply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

}  // namespace

ApiClient::ApiClient(int port, const std::string& caCertFile, AppCredential app)
    : _client(std::make_unique<httplib::SSLClient>("127.0.0.1", port)), _app(std::move(app)) {
    _client->set_ca_cert_path(caCertFile.c_str());
    _client->enable_server_certificate_verification(true);
    _client->set_connection_timeout(5);
    _client->set_read_timeout(20);
    _client->set_keep_alive(true);
    _client->set_tcp_nodelay(true);
}

ApiClient::~ApiClient() = default;

static httplib::Headers SignedHeaders(const AppCredential& app, const std::string& bearer) {
    const std::string ts = std::to_string(NowSeconds());
    httplib::Headers headers = {
        {"X-App-Id", app.appId}, {"X-Timestamp", ts}, {"X-Sign", BuildRequestSign(app.appId, ts, app.appSecret)}};
    if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
    return headers;
}

Reply ApiClient::Get(const std::string& pathAndQuery, const std::string& bearer) {
    return ToReply(_client->Get(pathAndQuery.c_str(), SignedHeaders(_app, bearer)));
}

Reply ApiClient::Post(const std::string& path, const nlohmann::json& body, const std::string& bearer) {
    return PostRaw(path, body.dump(), bearer);
}

Reply ApiClient::PostRaw(const std::string& path, const std::string& body, const std::string& bearer) {
    return ToReply(_client->Post(path.c_str(), SignedHeaders(_app, bearer), body, "application/json"));
}

Reply ApiClient::GetWithHeaders(const std::string& pathAndQuery,
                                const std::vector<std::pair<std::string, std::string>>& headers) {
    httplib::Headers h(headers.begin(), headers.end());
    return ToReply(_client->Get(pathAndQuery.c_str(), h));
}

InProcessServer::InProcessServer(ServerConfig config) : _config(std::move(config)) {
    ServerOptions options{_config, [this](const std::string& line) {
                              std::lock_guard lock(_mutex);
                              _lines.push_back(line);
                          },
                          nullptr};
    _server = std::make_unique<GameServer>(std::move(options));
    const std::string error = _server->Start();
    if (!error.empty()) {
        ADD_FAILURE() << "server did not start: " << error;
        return;
    }
    _thread = std::thread([this] { _server->Run(); });
}

InProcessServer::~InProcessServer() {
    _server->Stop();
    if (_thread.joinable()) _thread.join();
}

std::unique_ptr<ApiClient> InProcessServer::Client() const {
    return std::make_unique<ApiClient>(Port(), CertificateFile(), _config.apps.front());
}

std::vector<std::string> InProcessServer::LogLines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

std::string ServerExecutable() { return std::string(KELVADO_BINARY_DIR) + "/server/kelvado-server"; }

namespace {

pid_t Spawn(const std::vector<std::string>& args, int& outFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string exe = ServerExecutable();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    outFd = fds[0];
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ChildServer::ChildServer(std::vector<std::string> args) {
    _pid = Spawn(args, _out);
    if (_pid < 0) {
        ADD_FAILURE() << "cannot start " << ServerExecutable();
        return;
    }
    _reader = std::thread([this] {
        std::string pending;
        char buffer[4096];
        ssize_t n;
        while ((n = read(_out, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, std::size_t(n));
            std::size_t eol;
            while ((eol = pending.find('\n')) != std::string::npos) {
                std::lock_guard lock(_mutex);
                _lines.push_back(pending.substr(0, eol));
                pending.erase(0, eol + 1);
                _changed.notify_all();
            }
        }
        std::lock_guard lock(_mutex);
        if (!pending.empty()) _lines.push_back(pending);
        _closed = true;
        _changed.notify_all();
    });
}

ChildServer::~ChildServer() {
    if (_pid > 0) Stop(SIGKILL);
}

int ChildServer::WaitForPort(int timeoutMs) {
    static const std::regex listening(R"(listening on https://127\.0\.0\.1:(\d+))");
    std::unique_lock lock(_mutex);
    int port = 0;
    _changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const auto& line : _lines) {
            std::smatch m;
            if (std::regex_search(line, m, listening)) port = std::stoi(m[1]);
        }
        return port != 0 || _closed;
    });
    return port;
}

int ChildServer::Stop(int signal) {
    if (_pid <= 0) return -1;
    kill(_pid, signal);
    const int code = WaitExit(_pid);
    _pid = -1;
    if (_reader.joinable()) _reader.join();
    close(_out);
    return code;
}

std::vector<std::string> ChildServer::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

int RunExecutable(const std::vector<std::string>& args, std::string* output) {
    int out = -1;
    const pid_t pid = Spawn(args, out);
    if (pid < 0) return -1;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
    close(out);
    if (output) *output = text;
    return WaitExit(pid);
}

std::string MintIdToken(const ServerConfig& config, const std::string& subject, const std::string& nonce,
                        std::int64_t lifetimeSeconds, const std::string& audience) {
    const std::int64_t now = NowSeconds();
    return devtokens::CreateDevIdentityToken(
        {subject, "Player " + subject, audience.empty() ? config.webClientId : audience, now, now + lifetimeSeconds, nonce},
        config.identityKey);
}

std::string MintPurchaseToken(const ServerConfig& config, const std::string& productId, const std::string& storeOrderId,
                              const std::string& orderNo, bool pending) {
    return devtokens::CreateSandboxPurchaseToken(
        {productId, storeOrderId, pending ? devtokens::PurchaseState::Pending : devtokens::PurchaseState::Purchased,
         orderNo, NowSeconds()},
        config.sandboxStoreKey);
}

std::string SignIn(ApiClient& client, const ServerConfig& config, const std::string& subject) {
    const std::string nonce = devtokens::RandomHex(24);
    auto reply = client.Post("/api/v1/auth/google", {{"id_token", MintIdToken(config, subject, nonce)},
                                                     {"nonce", nonce},
                                                     {"display_name", subject},
                                                     {"accepted_terms", true}});
    if (reply.status != 200 || reply.Code() != 0) return {};
    return reply.Data().value("token", "");
}

}  // namespace kelvado::server::testing
