#pragma once
// The legal documents shown before sign-in (terms of service, privacy policy, ...), kept as
// one JSON file per document type in <dataDir>/legal/. The library reloads them when a file
// changes; the policy set id is derived from the documents' checksums, so it changes exactly
// when a document does, which makes every player consent again.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kelvado::server {

struct LegalBundle {
    std::string policySetId;              // empty when there are no documents
    std::vector<nlohmann::json> documents;  // normalised, with checksum, in display order

    bool Empty() const { return documents.empty(); }
    nlohmann::json ToJson(bool requireCheckbox) const;
};

struct LegalDocumentCheck {
    std::optional<nlohmann::json> document;  // normalised: only the known members, with checksum
    std::string error;
};

// Checks a document's members and types; the checksum is the MD5 of the normalised content.
LegalDocumentCheck NormalizeLegalDocument(const nlohmann::json& document);

// Whether `type` may name a document (and so its file): lower-case letters, digits, '_'.
bool IsValidDocumentType(const std::string& type);

class LegalLibrary {
public:
    using WarningSink = std::function<void(const std::string&)>;
    LegalLibrary(std::filesystem::path directory, WarningSink warn);

    // The bundle of the documents on disk now; unreadable files are skipped with a warning.
    std::shared_ptr<const LegalBundle> Current();

private:
    std::filesystem::path _directory;
    WarningSink _warn;
    std::mutex _mutex;
    std::string _signature;
    std::shared_ptr<const LegalBundle> _bundle;
};

}  // namespace kelvado::server
