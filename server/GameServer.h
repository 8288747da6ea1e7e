#pragma once
// The game server: HTTPS endpoints over the services, with the application signature check
// on every call, the bearer token check on every player-bound call, JSON envelopes and one log
// line per request. One process, one SQLite database in the data directory.

#include "server/ServerConfig.h"
#include "server/ServerLog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelvado::server {

struct ServerOptions {
    ServerConfig config;
    ServerLog::Sink logSink;                // null: stdout
    std::function<std::int64_t()> clock;    // Unix seconds; null: the system clock
};

class GameServer {
public:
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Prepares the data directory, database, products, legal documents and certificate, and
    // binds the port (0: an ephemeral one). Empty on success, else the reason.
    std::string Start();
    // Serves until Stop() is called (from any thread). Start() must have succeeded.
    void Run();
    void Stop();

    int Port() const;
    std::string CertificateFile() const;
    std::string BaseUrl() const;  // "https://host:port"
    ServerLog& Log();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace kelvado::server
