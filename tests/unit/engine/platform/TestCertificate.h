#pragma once
// A throw-away self-signed TLS certificate for loopback servers in tests: P-256 key, valid for a
// day, by default for the names 127.0.0.1 and localhost.

#include <string>

namespace engine::testing {

struct TestCertificate {
    std::string certificatePath;  // PEM; also serves as the CA bundle that trusts it
    std::string privateKeyPath;   // PEM
};

// Writes <prefix>cert.pem and <prefix>key.pem into `directory`. Throws std::runtime_error on
// failure. `altNames` uses the OpenSSL form ("IP:127.0.0.1,DNS:localhost").
TestCertificate WriteSelfSignedCertificate(const std::string& directory, const std::string& commonName = "127.0.0.1",
                                           const std::string& altNames = "IP:127.0.0.1,DNS:localhost",
                                           const std::string& prefix = "");

}  // namespace engine::testing
