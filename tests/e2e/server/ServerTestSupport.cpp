/*
 * Runs the game server for end-to-end tests, on a thread of the test process or as a child
 * process, and talks to it through a signing HTTPS client or a raw socket. One ServerConfig ties
 * the parts together: the in-process server runs on it, its first app credential signs the
 * client's requests, and its keys go into the minted tokens. Log lines arrive on other threads, so
 * both server wrappers keep them behind a mutex and hand out copies. Shutdown order matters in
 * both: the server must be told to end before its thread is joined.
 */
#include "ServerTestSupport.h"

#include "server/RequestSignature.h"
#include "server/devtokens/Crypto.h"
#include "server/devtokens/DevIdentityToken.h"
#include "server/devtokens/SandboxPurchaseToken.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; Spawn passes it on so the child inherits the
// test's environment.
extern char** environ;

namespace kelvado::server::testing {

// Wall-clock time, because the value goes into request signatures and tokens. The time-outs below
// use steady_clock, which a clock adjustment cannot move.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The random suffix keeps the directories of several servers, or of test programs running in
// parallel, apart.
ScratchDirectory::ScratchDirectory()
    : _path(std::filesystem::temp_directory_path() / ("kelvado-server-e2e-" + devtokens::RandomHex(8))) {
    std::filesystem::create_directories(_path);
}

ScratchDirectory::~ScratchDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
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
    // Port 0 lets the system pick a free port, so tests can run side by side; the real number
    // comes from InProcessServer::Port().
    config.port = 0;
    config.dataDir = dataDir.string();
    config.workerThreads = 16;
    return config;
}

namespace {

// A request that got no answer keeps status 0 and a null body, for which Code() gives -1.
Reply ToReply(const httplib::Result& result) {
    Reply reply;
    if (!result) return reply;
    reply.status = result->status;
    // With exceptions off, a body that is not JSON becomes a discarded value instead of a throw;
    // it is no object, so Code() gives -1 and Message() an empty string.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}

}  // namespace

ApiClient::ApiClient(int port, const std::string& caCertFile, AppCredential app)
    : _client(std::make_unique<httplib::SSLClient>("127.0.0.1", port)), _app(std::move(app)) {
    // The server's own certificate serves as the CA, so verification can stay on without touching
    // the system's trust store.
    _client->set_ca_cert_path(caCertFile.c_str());
    _client->enable_server_certificate_verification(true);
    _client->set_connection_timeout(5);
    _client->set_read_timeout(20);
    _client->set_keep_alive(true);
    _client->set_tcp_nodelay(true);
}

// Defined here because the header only forward-declares SSLClient, and unique_ptr needs the
// complete type to delete it.
ApiClient::~ApiClient() = default;

// The timestamp string sent and the one signed must be identical, so it is made once. An empty
// bearer leaves the Authorization header out altogether.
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

// None of the signed headers are added, so a test can omit or alter each one.
Reply ApiClient::GetWithHeaders(const std::string& pathAndQuery,
                                const std::vector<std::pair<std::string, std::string>>& headers) {
    httplib::Headers h(headers.begin(), headers.end());
    return ToReply(_client->Get(pathAndQuery.c_str(), h));
}

InProcessServer::InProcessServer(ServerConfig config) : _config(std::move(config)) {
    // The callback may run on the server's threads, hence the lock. It captures this, and _mutex
    // and _lines are declared before _server so that they outlive it.
    ServerOptions options{_config, [this](const std::string& line) {
                              std::lock_guard lock(_mutex);
                              _lines.push_back(line);
                          },
                          nullptr};
    _server = std::make_unique<GameServer>(std::move(options));
    const std::string error = _server->Start();
    if (!error.empty()) {
        // A constructor cannot use the ASSERT macros, so the failure is recorded and the test goes
        // on. No thread exists then, and Join() returns at once.
        ADD_FAILURE() << "server did not start: " << error;
        return;
    }
    _thread = std::thread([this] { _server->Run(); });
}

InProcessServer::~InProcessServer() {
    // Run() has to be told to return before the join, which would otherwise wait forever;
    // destroying a thread that is still joinable would end the program.
    Stop();
    Join();
}

void InProcessServer::Stop() { _server->Stop(); }

void InProcessServer::Join() {
    if (_thread.joinable()) _thread.join();
}

// Each call makes a new client with its own connection, signing as the first configured app; the
// config must hold at least one.
std::unique_ptr<ApiClient> InProcessServer::Client() const {
    return std::make_unique<ApiClient>(Port(), CertificateFile(), _config.apps.front());
}

std::vector<std::string> InProcessServer::LogLines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

namespace {

void SetReceiveTimeout(int fd, int timeoutMs) {
    // 1500 ms becomes 1 s and 500000 µs. A value of zero would mean no time-out at all, so
    // ReadMore passes at least 1 ms.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

}  // namespace

RawConnection::RawConnection(int port, Layer layer, int handshakeTimeoutMs) {
    // A server that closes early must fail our writes, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A small receive window, set before connecting so the kernel does not grow it: a client
    // that stops reading stalls the server's writes after a few answers, however fast it is.
    int window = 16 * 1024;
    if (_fd >= 0) setsockopt(_fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    if (_fd < 0 || connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    int one = 1;
    // Small pieces go out at once instead of being gathered, which matters to tests that send a
    // request bit by bit.
    setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (layer == Layer::BareTcp) {
        _open = true;
        return;
    }
    // These tests probe the server's reading, not its identity: the certificate is not checked.
    _context = SSL_CTX_new(TLS_client_method());
    _ssl = SSL_new(_context);
    SSL_set_fd(_ssl, _fd);
    // Set before SSL_connect, so a server that stays silent cannot hang the handshake. The limit
    // applies to each receive, not to the handshake as a whole.
    SetReceiveTimeout(_fd, handshakeTimeoutMs);
    _open = SSL_connect(_ssl) == 1;
}

// SSL_set_fd leaves the descriptor with its caller, so it is closed here separately. No
// SSL_shutdown is made: the server sees the connection end without a TLS close notice.
RawConnection::~RawConnection() {
    if (_ssl) SSL_free(_ssl);
    if (_context) SSL_CTX_free(_context);
    if (_fd >= 0) close(_fd);
}

// One write may take only part of the data: if 4 of 10 bytes are accepted, the loop goes on with
// the other 6. True means the bytes were handed to the kernel, not that the server has read them.
bool RawConnection::Send(std::string_view bytes) {
    if (!_open) return false;
    while (!bytes.empty()) {
        const int n = _ssl ? SSL_write(_ssl, bytes.data(), int(bytes.size()))
                           : int(::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

int RawConnection::ReadMore(int timeoutMs) {
    if (!_open) return -1;
    char buffer[16384];
    SetReceiveTimeout(_fd, std::max(timeoutMs, 1));
    // An orderly close need not set errno; a stale EAGAIN from an earlier call would then pass for
    // a time-out.
    errno = 0;
    const int n = _ssl ? SSL_read(_ssl, buffer, sizeof buffer) : int(::recv(_fd, buffer, sizeof buffer, 0));
    if (n > 0) {
        _pending.append(buffer, std::size_t(n));
        return n;
    }
    // OpenSSL's error queue belongs to the thread, and leftovers could distort the result of later
    // TLS calls.
    ERR_clear_error();
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return -1;
}

// Takes one response off the front of _pending, reading more as needed under a single deadline. On
// a time-out the partial bytes stay in _pending, so a later call can pick up where this one
// stopped.
RawConnection::Response RawConnection::Read(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto remaining = [&] {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    };
    Response response;
    std::size_t headEnd;
    while ((headEnd = _pending.find("\r\n\r\n")) == std::string::npos)
        if (remaining() <= 0 || ReadMore(remaining()) <= 0) return response;
    std::string head = _pending.substr(0, headEnd + 4);
    std::size_t length = 0;
    static const std::regex contentLength(R"(\r\ncontent-length:\s*(\d+))", std::regex::icase);
    // The pattern starts with a line break, so it matches only at the start of a header line.
    // Without a Content-Length the body counts as empty.
    if (std::smatch m; std::regex_search(head, m, contentLength)) length = std::stoul(m[1]);
    while (_pending.size() < headEnd + 4 + length)
        if (remaining() <= 0 || ReadMore(remaining()) <= 0) return response;
    response.body = _pending.substr(headEnd + 4, length);
    // Only this response is removed: with a 40-byte head and a length of 5, 45 bytes go, and the
    // start of a following response stays for the next call.
    _pending.erase(0, headEnd + 4 + length);
    response.head = std::move(head);
    // In "HTTP/1.1 200 OK" the status starts at offset 9; the min keeps the pointer inside a
    // shorter head.
    response.status = std::atoi(response.head.c_str() + std::min<std::size_t>(9, response.head.size()));
    return response;
}

// Keeps reading because a close shows only after the bytes sent before it. Unread responses are
// dropped on the way. A connection that never opened also gives true, so check Open() first.
bool RawConnection::ClosedWithin(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        const int n = ReadMore(left);
        if (n < 0) return true;
        _pending.clear();
    }
    return false;
}

// Each line in extraHeaders must end with its own CRLF, since the closing blank line is appended
// directly. A body is sent separately, with its Content-Length given in extraHeaders.
std::string SignedHead(const std::string& method, const std::string& target, const AppCredential& app,
                       const std::string& bearer, const std::string& extraHeaders) {
    std::string head = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : SignedHeaders(app, bearer)) head += name + ": " + value + "\r\n";
    return head + extraHeaders + "\r\n";
}

std::string ServerExecutable() { return std::string(KELVADO_BINARY_DIR) + "/server/kelvado-server"; }

namespace {

// Starts the server executable with stdout and stderr on one pipe, whose read end goes to outFd.
// The caller reads it until end of file and closes it.
pid_t Spawn(const std::vector<std::string>& args, int& outFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    // File actions run in the order added, so the pipe's ends are closed only after the duplicates
    // exist.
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
    // The parent must drop its write end, or reading would never reach end of file after the child
    // exits.
    close(fds[1]);
    outFd = fds[0];
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // The shell's convention: a child ended by SIGKILL (9) gives 137.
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
    // Reads all the time, so the child never blocks on a full pipe even if no test looks at its
    // output.
    _reader = std::thread([this] {
        std::string pending;
        char buffer[4096];
        ssize_t n;
        while ((n = read(_out, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, std::size_t(n));
            std::size_t eol;
            // A chunk may end mid-line: "ab\ncd" stores "ab" and keeps "cd" until its newline
            // comes.
            while ((eol = pending.find('\n')) != std::string::npos) {
                std::lock_guard lock(_mutex);
                _lines.push_back(pending.substr(0, eol));
                pending.erase(0, eol + 1);
                _changed.notify_all();
            }
        }
        std::lock_guard lock(_mutex);
        if (!pending.empty()) _lines.push_back(pending);
        // Lets WaitForPort give up as soon as the output ends, without sitting out its time-out.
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
    // The predicate scans all lines from the start, so a line that arrived before this call is
    // found too.
    _changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const auto& line : _lines) {
            std::smatch m;
            if (std::regex_search(line, m, listening)) port = std::stoi(m[1]);
        }
        return port != 0 || _closed;
    });
    return port;
}

// The reader ends only when the child's side of the pipe closes, so the join follows the exit, and
// _out is closed last because the reader uses it. Resetting _pid makes a second call return -1
// instead of signalling a reused process id.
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

// Output is drained before waiting for the exit; a child with more output than the pipe holds
// would otherwise block and never end.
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

// An empty audience means the configured client id. A negative lifetime gives a token that has
// already expired.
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
    // The same nonce goes into the token and the request body, so the two agree.
    const std::string nonce = devtokens::RandomHex(24);
    auto reply = client.Post("/api/v1/auth/google", {{"id_token", MintIdToken(config, subject, nonce)},
                                                     {"nonce", nonce},
                                                     {"display_name", subject},
                                                     {"accepted_terms", true}});
    // Both the HTTP status and the code inside the reply have to report success.
    if (reply.status != 200 || reply.Code() != 0) return {};
    return reply.Data().value("token", "");
}

}  // namespace kelvado::server::testing
