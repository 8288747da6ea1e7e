/*
 * Checks that the legal library turns a directory of JSON files into an ordered bundle of
 * documents with an ID for the whole set. Each test points a library at a temporary directory and
 * reads the result through Current, which picks up file changes without any reload call. Files
 * that cannot be used are left out and reported through the warning callback.
 */
#include "server/LegalDocuments.h"

#include "server/DataDirectory.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kelvado::server {
namespace {

using testing::TempDirectory;

TEST(LegalDocumentsTest, DefaultsGiveTermsThenPrivacyWithAStablePolicySetId) {
    TempDirectory temp;
    DataDirectory dir{temp.Path() / "data"};
    // Fills the new directory with the default documents, so it must run before the library reads
    // them.
    ASSERT_EQ(PrepareDataDirectory(dir), "");
    LegalLibrary library(dir.LegalDirectory(), nullptr);
    auto bundle = library.Current();
    ASSERT_EQ(bundle->documents.size(), 2u);
    EXPECT_EQ(bundle->documents[0]["document_type"], "terms_of_service");
    EXPECT_EQ(bundle->documents[1]["document_type"], "privacy_policy");
    EXPECT_EQ(bundle->documents[0]["checksum"].get<std::string>().size(), 32u);
    EXPECT_TRUE(bundle->policySetId.starts_with("ps_"));
    // A second library over the same files gives the same ID, so the ID depends on the documents
    // and not on the instance.
    EXPECT_EQ(LegalLibrary(dir.LegalDirectory(), nullptr).Current()->policySetId, bundle->policySetId);

    auto json = bundle->ToJson(true);
    EXPECT_TRUE(json["require_checkbox"].get<bool>());
    const auto& block = json["documents"][0]["blocks"][0];
    // All six members must be present on the block, including those its own type has no use for.
    for (const char* member : {"type", "level", "ordered", "text", "runs", "items"})
        EXPECT_TRUE(block.contains(member)) << member;
}

TEST(LegalDocumentsTest, PolicySetIdChangesWhenADocumentChanges) {
    TempDirectory temp;
    LegalLibrary library(temp.Path(), nullptr);
    // With no documents the ID is empty.
    EXPECT_EQ(library.Current()->policySetId, "");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Current reads it.
    std::ofstream(temp.Path() / "terms_of_service.json")
        << R"({"document_type":"terms_of_service","title":"T","blocks":[{"type":"paragraph","text":"v1"}]})";
    const std::string first = library.Current()->policySetId;
    EXPECT_FALSE(first.empty());
    std::ofstream(temp.Path() / "terms_of_service.json")
        << R"({"document_type":"terms_of_service","title":"T","blocks":[{"type":"paragraph","text":"v2 longer"}]})";
    EXPECT_NE(library.Current()->policySetId, first);
}

TEST(LegalDocumentsTest, SkipsInvalidOrMisnamedDocumentsWithAWarning) {
    TempDirectory temp;
    std::vector<std::string> warnings;
    LegalLibrary library(temp.Path(), [&](const std::string& m) { warnings.push_back(m); });
    // Each file fails for its own reason: broken JSON, a name that does not match its document
    // type, and a block type that is a number. One call to Current therefore gives three warnings.
    std::ofstream(temp.Path() / "privacy_policy.json") << "{ not json";
    std::ofstream(temp.Path() / "other.json") << R"({"document_type":"terms_of_service","raw_text":"x"})";
    std::ofstream(temp.Path() / "cookies.json") << R"({"document_type":"cookies","blocks":[{"type":5}]})";
    EXPECT_TRUE(library.Current()->Empty());
    EXPECT_EQ(warnings.size(), 3u);

    // A type with path characters is refused even though it has text, and a valid type is refused
    // when it has neither text nor blocks.
    EXPECT_FALSE(NormalizeLegalDocument(nlohmann::json::parse(R"({"document_type":"../x","raw_text":"a"})")).document);
    EXPECT_FALSE(NormalizeLegalDocument(nlohmann::json::parse(R"({"document_type":"terms_of_service"})")).document);
}

}  // namespace
}  // namespace kelvado::server
