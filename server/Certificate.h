#pragma once
// The server's TLS certificate for development and tests: a self-signed certificate with an
// EC P-256 key, valid for localhost, 127.0.0.1, ::1 and the configured host, generated when
// the files are missing or the certificate has expired. Clients trust it by its file.

#include <string>
#include <vector>

namespace kelvado::server {

// Empty on success, else the reason. The key file is written with owner-only permissions.
std::string EnsureSelfSignedCertificate(const std::string& certPath, const std::string& keyPath,
                                        const std::vector<std::string>& hosts);

}  // namespace kelvado::server
