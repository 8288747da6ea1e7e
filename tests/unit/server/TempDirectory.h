#pragma once
// A fresh directory under the system temp folder, removed with everything in it at the end.

#include "server/devtokens/Crypto.h"

#include <filesystem>

namespace kelvado::server::testing {

class TempDirectory {
public:
    TempDirectory()
        : _path(std::filesystem::temp_directory_path() / ("kelvado-server-test-" + devtokens::RandomHex(8))) {
        std::filesystem::create_directories(_path);
    }
    ~TempDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace kelvado::server::testing
