#pragma once
// Deployment configuration of the game server: the applications allowed to call it, the keys
// that sign and verify tokens, and where and how it serves. Read from a JSON file (production)
// or from the development configuration; command-line flags override the file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvado::server {

// An application that may call the server: "X-App-Id" and the secret hashed into "X-Sign".
struct AppCredential {
    std::string appId;
    std::string appSecret;
};

struct ServerConfig {
    bool developmentMode = false;
    std::vector<AppCredential> apps;
    std::string webClientId;      // audience of the ID tokens accepted at sign-in
    std::string identityKey;      // verifies development ID tokens; empty: sign-in unavailable
    std::string sandboxStoreKey;  // verifies sandbox purchase tokens; empty: purchases unavailable
    std::string sessionKey;       // signs the session tokens the server issues
    std::int64_t sessionTtlSeconds = 7 * 24 * 3600;
    std::int64_t timestampSkewSeconds = 300;
    bool requireTermsConsent = true;
    std::string host = "127.0.0.1";
    int port = 8443;  // 0: an ephemeral port, printed when listening
    std::string dataDir = "kelvado-server-data";
    std::string certFile;  // empty: <dataDir>/tls/server.crt, generated when missing
    std::string keyFile;   // empty: <dataDir>/tls/server.key
    int workerThreads = 0;  // threads serving the connections; 0: one per core available, at least 2
    std::size_t maxBodyBytes = 1024 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    // Connections beyond this are closed as soon as they are accepted.
    int maxConnections = 10000;
    // A connection is closed when a phase takes longer: the TLS handshake and the request
    // header, the body, the wait for the next request, and the client taking the response.
    int headerTimeoutMs = 10000;
    int bodyTimeoutMs = 30000;
    int idleTimeoutMs = 60000;
    int writeTimeoutMs = 30000;
    // How long a stop waits for the requests in flight before it closes what is left.
    int shutdownGraceMs = 10000;
    std::size_t maxCloudValueBytes = 512 * 1024;
};

struct ConfigResult {
    std::optional<ServerConfig> config;
    std::string error;  // names the offending key, never a value
};

// Parses a configuration document. Development mode demands every development key.
ConfigResult ParseServerConfig(const std::string& jsonText, bool developmentMode);
ConfigResult LoadServerConfig(const std::string& path, bool developmentMode);

// The development configuration file: the flag's path, else the environment's, else the
// repository's config/development.json.
std::string FindDevelopmentConfig(const std::string& flagPath, const char* environmentPath);

// The repository's own copy, fixed at build time.
std::string BuiltInDevelopmentConfigPath();

}  // namespace kelvado::server
