#pragma once
// The server's data directory: the database, the TLS files, the legal documents and the
// product table. Created owner-only on first start and filled with the default files.

#include <filesystem>
#include <string>

namespace kelvado::server {

struct DataDirectory {
    std::filesystem::path root;

    std::filesystem::path DatabaseFile() const { return root / "kelvado.db"; }
    std::filesystem::path LegalDirectory() const { return root / "legal"; }
    std::filesystem::path ProductsFile() const { return root / "products.json"; }
    std::filesystem::path CertificateFile() const { return root / "tls" / "server.crt"; }
    std::filesystem::path KeyFile() const { return root / "tls" / "server.key"; }
};

// Creates the folders and installs a default file where none exists yet. The legal folder
// is filled only when it is created, so a document an operator removed stays removed.
// Empty on success, else the reason.
std::string PrepareDataDirectory(const DataDirectory& directory);

}  // namespace kelvado::server
