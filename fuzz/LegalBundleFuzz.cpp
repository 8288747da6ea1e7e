// The legal bundle the login gateway shows before sign-in: the server's answer unwrapped, then
// brought into the one shape the gateway reads (documents from the older layout, derived ids,
// checksums and policy set id).
// Properties: nothing throws; normalising a normalised bundle changes nothing.

#include <cstdint>
#include <string>

#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ServerAnswer.h"
#include "src/online/LegalBundleNormalizer.h"
#include "src/online/LoginLegalRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kelvado::OnlineSdk;
    static kelvado_fuzz::FuzzApp fuzzApp;
    auto result = kelvado_fuzz::ParseBothWays<LoginLegalBundleResponseData>(kelvado_fuzz::AsText(data, size));
    if (!result.Success || !result.Data) return 0;

    LoginLegalBundleResponseData bundle = std::move(*result.Data);
    LegalBundleNormalizer::Normalize(bundle);
    std::string once = engine::json::ToJson(bundle);
    LegalBundleNormalizer::Normalize(bundle);
    KELVADO_FUZZ_CHECK(engine::json::ToJson(bundle) == once);
    if (bundle.documents) {
        for (const auto& document : *bundle.documents)
            if (document) LegalBundleNormalizer::ComputeChecksum(*document);
    }
    return 0;
}
