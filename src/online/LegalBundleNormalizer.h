#pragma once
// Brings a legal bundle into the one shape the login gateway reads: documents from the older
// single-document layout, ids and checksums derived where the server left them out, and a
// policy set id derived from the checksums ("compat_" + MD5) so consent can be stored against
// it. The derived values stay the same as long as the document texts do.

#include <string>

#include "src/online/LoginLegalRecords.h"

namespace Kelvado::OnlineSdk {

class LegalBundleNormalizer {
public:
    static void Normalize(LoginLegalBundleResponseData& bundle);

    // MD5 of the compact JSON of {document_type, raw_text, blocks} of the document.
    static std::string ComputeChecksum(const LoginLegalDocumentData& document);
};

}  // namespace Kelvado::OnlineSdk
