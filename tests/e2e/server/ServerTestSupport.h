#pragma once
// Test support for the game server: a server on a loopback port (in this process on a thread,
// or the real executable as a child process), an HTTPS client that trusts the server's own
// certificate and signs its requests, and minting of development tokens.

#include "server/ApiResult.h"
#include "server/GameServer.h"
#include "server/RequestSignature.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLClient;
}
struct ssl_ctx_st;
struct ssl_st;

namespace kelvado::server::testing {

// A data directory of its own for each server, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A complete configuration with fresh random keys.
ServerConfig MakeTestConfig(const std::filesystem::path& dataDir);

struct Reply {
    int status = 0;  // 0: no response
    nlohmann::json body;
    std::string Message() const { return body.is_object() ? body.value("message", "") : ""; }
    int Code() const { return body.is_object() ? body.value("code", -1) : -1; }
    const nlohmann::json& Data() const { return body["data"]; }
};

class ApiClient {
public:
    ApiClient(int port, const std::string& caCertFile, AppCredential app);
    ~ApiClient();

    Reply Get(const std::string& pathAndQuery, const std::string& bearer = {});
    Reply Post(const std::string& path, const nlohmann::json& body, const std::string& bearer = {});
    // A body sent as is, and headers that replace the signed ones.
    Reply PostRaw(const std::string& path, const std::string& body, const std::string& bearer = {});
    Reply GetWithHeaders(const std::string& pathAndQuery, const std::vector<std::pair<std::string, std::string>>& headers);

private:
    std::unique_ptr<httplib::SSLClient> _client;
    AppCredential _app;
};

// A server of this process on an ephemeral loopback port, serving on its own thread.
class InProcessServer {
public:
    explicit InProcessServer(ServerConfig config);
    ~InProcessServer();

    const ServerConfig& Config() const { return _config; }
    int Port() const { return _server->Port(); }
    std::string CertificateFile() const { return _server->CertificateFile(); }
    std::unique_ptr<ApiClient> Client() const;
    std::vector<std::string> LogLines() const;
    // Asks the server to stop; Join() waits until it has.
    void Stop();
    void Join();

private:
    ServerConfig _config;
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::unique_ptr<GameServer> _server;
    std::thread _thread;
};

// One connection that sends bytes exactly as given, over TLS or bare TCP, for the cases a
// well-behaved client never makes: slow or silent clients, malformed or oversized requests.
class RawConnection {
public:
    enum class Layer { Tls, BareTcp };
    explicit RawConnection(int port, Layer layer = Layer::Tls, int handshakeTimeoutMs = 3000);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False when the TCP connect or the TLS handshake failed.
    bool Open() const { return _open; }
    // False once the server has closed the connection.
    bool Send(std::string_view bytes);
    // One response: its status (0 on time-out, close or error), headers and body.
    struct Response {
        int status = 0;
        std::string head;
        std::string body;
    };
    Response Read(int timeoutMs);
    // True when the server closes the connection within the time; bytes it sends meanwhile are skipped.
    bool ClosedWithin(int timeoutMs);

private:
    // Bytes read so far and not yet taken by Read(); -1 closed, 0 time-out, else the count read.
    int ReadMore(int timeoutMs);

    int _fd = -1;
    ssl_ctx_st* _context = nullptr;
    ssl_st* _ssl = nullptr;
    bool _open = false;
    std::string _pending;
};

// The request line and headers of a signed call, ended by the blank line.
std::string SignedHead(const std::string& method, const std::string& target, const AppCredential& app,
                       const std::string& bearer = {}, const std::string& extraHeaders = {});

// The real kelvado-server executable as a child process, its output collected line by line.
class ChildServer {
public:
    explicit ChildServer(std::vector<std::string> args);
    ~ChildServer();

    // Waits for the "listening on" line; 0 when the server did not come up.
    int WaitForPort(int timeoutMs = 10000);
    // Sends `signal` and waits; the exit status (or 128 + signal).
    int Stop(int signal);
    std::vector<std::string> Lines() const;

private:
    int _pid = -1;
    int _out = -1;
    std::thread _reader;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::string> _lines;
    bool _closed = false;
};

std::string ServerExecutable();
// Runs the executable with `args` to completion; the exit code and its output.
int RunExecutable(const std::vector<std::string>& args, std::string* output = nullptr);

// Tokens as the desktop sign-in picker and sandbox store make them.
std::string MintIdToken(const ServerConfig& config, const std::string& subject, const std::string& nonce,
                        std::int64_t lifetimeSeconds = 600, const std::string& audience = {});
std::string MintPurchaseToken(const ServerConfig& config, const std::string& productId, const std::string& storeOrderId,
                              const std::string& orderNo, bool pending = false);

// Signs in (accepting the terms) and answers the session token; empty on failure.
std::string SignIn(ApiClient& client, const ServerConfig& config, const std::string& subject);

std::int64_t NowSeconds();

}  // namespace kelvado::server::testing
