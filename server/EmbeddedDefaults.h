#pragma once
// The default data files (product table, legal documents) built into the executable from
// server/defaults/, so that a fresh data directory can be filled without the source tree.

#include <string_view>
#include <vector>

namespace kelvado::server {

struct EmbeddedFile {
    std::string_view relativePath;  // e.g. "legal/terms_of_service.json"
    std::string_view content;
};

const std::vector<EmbeddedFile>& DefaultDataFiles();

}  // namespace kelvado::server
