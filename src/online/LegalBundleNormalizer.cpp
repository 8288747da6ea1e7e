/*
 * Fills the gaps of a legal bundle in place, each step feeding the next: first the document list,
 * then each document's id and checksum, then the policy set id hashed from types and checksums.
 * Non-empty values from the server are kept and enter the hash as they came, so a second run
 * changes nothing.
 */
#include "src/online/LegalBundleNormalizer.h"

#include "engine/json/Json.h"
#include "engine/util/Md5.h"

namespace Kelvado::OnlineSdk {
namespace {

// The members the checksum covers, in this order; left-out strings and lists write null.
struct ChecksumSource {
    std::optional<std::string> document_type;
    std::optional<std::string> raw_text;
    std::optional<std::vector<LoginLegalBlockData>> blocks;
};
KELVADO_JSON_RECORD(ChecksumSource, JSON_FIELD(document_type), JSON_FIELD(raw_text), JSON_FIELD(blocks));

bool IsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

void AddSingleDocument(std::vector<std::optional<LoginLegalDocumentData>>& documents,
                       const std::optional<LoginLegalDocumentData>& document, const char* type) {
    if (!document) return;
    LoginLegalDocumentData copy = *document;
    // The type is filled in before any checksum is computed, because the checksum covers it.
    if (IsEmpty(copy.document_type)) copy.document_type = type;
    documents.emplace_back(std::move(copy));
}

}  // namespace

// Title, version and effective date are not hashed, so changing them alone leaves a derived
// checksum as it was.
std::string LegalBundleNormalizer::ComputeChecksum(const LoginLegalDocumentData& document) {
    ChecksumSource source{document.document_type, document.raw_text, document.blocks};
    return engine::Md5Hex(engine::json::ToJson(source));
}

void LegalBundleNormalizer::Normalize(LoginLegalBundleResponseData& bundle) {
    const bool noDocuments = !bundle.documents || bundle.documents->empty();
    if (noDocuments && (bundle.terms_of_service || bundle.privacy_policy)) {
        std::vector<std::optional<LoginLegalDocumentData>> documents;
        AddSingleDocument(documents, bundle.terms_of_service, "terms_of_service");
        AddSingleDocument(documents, bundle.privacy_policy, "privacy_policy");
        bundle.documents = std::move(documents);
    }

    std::string policySource;
    if (bundle.documents) {
        auto& documents = *bundle.documents;
        for (std::size_t i = 0; i < documents.size(); ++i) {
            if (!documents[i]) continue;
            LoginLegalDocumentData& document = *documents[i];
            if (IsEmpty(document.document_id)) {
                // The index counts null elements too: an untyped document after one null entry
                // becomes "legal_document_1".
                document.document_id =
                    IsEmpty(document.document_type) ? "legal_document_" + std::to_string(i) : *document.document_type;
            }
            if (IsEmpty(document.checksum)) document.checksum = ComputeChecksum(document);
            // Each document adds "type|checksum;" in list order, so reordering the documents also
            // changes a derived policy set id.
            policySource.append(document.document_type.value_or("")).append("|").append(*document.checksum).append(";");
        }
    }
    if (IsEmpty(bundle.policy_set_id)) {
        // Without any usable document the id becomes an empty string, not a missing member and not
        // the hash of nothing.
        bundle.policy_set_id = policySource.empty() ? std::string() : "compat_" + engine::Md5Hex(policySource);
    }
}

}  // namespace Kelvado::OnlineSdk
