#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "src/online/LegalBundleNormalizer.h"

using namespace Kelvado::OnlineSdk;

namespace {

LoginLegalBundleResponseData Bundle(const char* json) {
    auto parsed = engine::json::Parse<LoginLegalBundleResponseData>(json, engine::json::Profile::General);
    EXPECT_TRUE(parsed && *parsed) << parsed.error();
    return parsed && *parsed ? **parsed : LoginLegalBundleResponseData{};
}

// Checksums computed independently (MD5 of the compact JSON of type, raw text and blocks).
constexpr const char* kTermsChecksum = "606c830784e3dd95a5e59a41c419bd71";
constexpr const char* kPrivacyChecksum = "2b8328f5da657341c37d9f29e2c2b4d4";
constexpr const char* kPolicySetId = "compat_aa7a26a92376fbe422f64e51d625d80b";

constexpr const char* kOlderLayout = R"({
    "terms_of_service": {"raw_text": "Terms text"},
    "privacy_policy": {"document_type": "privacy_policy", "raw_text": "Privacy text",
                       "blocks": [{"type": "paragraph", "text": "Hi"}]}
})";

}  // namespace

TEST(LegalBundleNormalizer, RecordDefaultsAreThoseOfTheWireFormat) {
    auto bundle = Bundle(R"({"documents":[{"blocks":[{}]}]})");
    EXPECT_TRUE(bundle.require_checkbox);
    EXPECT_TRUE(bundle.require_reconsent);
    const auto& block = (*(*bundle.documents)[0]->blocks)[0];
    EXPECT_EQ(block.level, 1);
    EXPECT_FALSE(block.ordered);
    EXPECT_FALSE(block.type.has_value());
}

TEST(LegalBundleNormalizer, OlderLayoutBecomesDocumentsWithDerivedIdsAndChecksums) {
    auto bundle = Bundle(kOlderLayout);
    LegalBundleNormalizer::Normalize(bundle);
    ASSERT_TRUE(bundle.documents.has_value());
    ASSERT_EQ(bundle.documents->size(), 2u);
    const auto& terms = *(*bundle.documents)[0];
    const auto& privacy = *(*bundle.documents)[1];
    EXPECT_EQ(terms.document_type, "terms_of_service");
    EXPECT_EQ(terms.document_id, "terms_of_service");
    EXPECT_EQ(terms.checksum, kTermsChecksum);
    EXPECT_EQ(privacy.document_id, "privacy_policy");
    EXPECT_EQ(privacy.checksum, kPrivacyChecksum);
    EXPECT_EQ(bundle.policy_set_id, kPolicySetId);

    // The same texts give the same id on every launch.
    auto again = Bundle(kOlderLayout);
    LegalBundleNormalizer::Normalize(again);
    EXPECT_EQ(again.policy_set_id, kPolicySetId);
}

TEST(LegalBundleNormalizer, NoDocumentsGiveAnEmptyPolicySetId) {
    for (const char* json : {"{}", R"({"documents":[]})", R"({"documents":null,"terms_of_service":null})"}) {
        auto bundle = Bundle(json);
        LegalBundleNormalizer::Normalize(bundle);
        EXPECT_EQ(bundle.policy_set_id, "") << json;
        EXPECT_TRUE(!bundle.documents || bundle.documents->empty()) << json;
    }
}

TEST(LegalBundleNormalizer, ServerValuesAreKeptAndOnlyGapsFilled) {
    auto bundle = Bundle(R"({"policy_set_id": "ps_1", "documents": [
        {"document_type": "terms_of_service", "document_id": "tos-v3", "checksum": "abc"},
        null,
        {"raw_text": "Cookies"}],
        "terms_of_service": {"raw_text": "ignored: documents are present"}})");
    LegalBundleNormalizer::Normalize(bundle);
    ASSERT_EQ(bundle.documents->size(), 3u);
    EXPECT_EQ((*bundle.documents)[0]->document_id, "tos-v3");
    EXPECT_EQ((*bundle.documents)[0]->checksum, "abc");
    EXPECT_FALSE((*bundle.documents)[1].has_value());
    EXPECT_EQ((*bundle.documents)[2]->document_id, "legal_document_2");
    EXPECT_EQ((*bundle.documents)[2]->checksum->size(), 32u);
    EXPECT_EQ(bundle.policy_set_id, "ps_1");
}

TEST(LegalBundleNormalizer, PolicySetIdChangesWhenADocumentDoes) {
    auto first = Bundle(kOlderLayout);
    auto changed = Bundle(R"({"terms_of_service": {"raw_text": "Terms text, revised"}})");
    LegalBundleNormalizer::Normalize(first);
    LegalBundleNormalizer::Normalize(changed);
    EXPECT_NE(first.policy_set_id, changed.policy_set_id);
    EXPECT_EQ(changed.policy_set_id->rfind("compat_", 0), 0u);
}
