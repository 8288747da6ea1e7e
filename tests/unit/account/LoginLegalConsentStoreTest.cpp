// The consent record: one policy set id per device, written through to the store.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/App.h"
#include "engine/platform/Prefs.h"
#include "src/account/LoginLegalConsentStore.h"

namespace {

using Kelvado::OnlineSdk::LoginLegalBundleResponseData;
using Kelvado::OnlineSdk::LoginLegalConsentStore;

std::optional<LoginLegalBundleResponseData> Bundle(std::optional<std::string> policySetId) {
    LoginLegalBundleResponseData bundle;
    bundle.policy_set_id = std::move(policySetId);
    return bundle;
}

struct ConsentFixture : ::testing::Test {
    engine::App app;
    std::shared_ptr<engine::Prefs> prefs = std::make_shared<engine::Prefs>(engine::Prefs::InMemory());
    void SetUp() override { app.SetService(prefs); }
    std::string Stored() const { return prefs->GetString(LoginLegalConsentStore::AcceptedPolicySetIdKey, "<none>"); }
};

TEST_F(ConsentFixture, AcceptedOnlyForTheStoredPolicySet) {
    EXPECT_FALSE(LoginLegalConsentStore::IsAccepted(Bundle("ps-1")));
    LoginLegalConsentStore::SetAccepted(Bundle("ps-1"), true);
    EXPECT_EQ(Stored(), "ps-1");
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    EXPECT_TRUE(LoginLegalConsentStore::IsAccepted(Bundle("ps-1")));
    EXPECT_FALSE(LoginLegalConsentStore::IsAccepted(Bundle("PS-1")));  // ordinal
    EXPECT_FALSE(LoginLegalConsentStore::IsAccepted(Bundle("ps-2")));  // new documents ask again
}

TEST_F(ConsentFixture, WithoutAPolicySetNothingIsAcceptedOrWritten) {
    prefs->SetString(LoginLegalConsentStore::AcceptedPolicySetIdKey, "");
    for (const auto& bundle : {std::optional<LoginLegalBundleResponseData>{}, Bundle(std::nullopt), Bundle("")}) {
        EXPECT_FALSE(LoginLegalConsentStore::IsAccepted(bundle));
        LoginLegalConsentStore::SetAccepted(bundle, true);
        EXPECT_EQ(Stored(), "");
    }
}

TEST_F(ConsentFixture, WithdrawingRemovesOnlyTheMatchingRecord) {
    LoginLegalConsentStore::SetAccepted(Bundle("ps-new"), true);
    LoginLegalConsentStore::SetAccepted(Bundle("ps-old"), false);
    EXPECT_EQ(Stored(), "ps-new");
    LoginLegalConsentStore::SetAccepted(Bundle("ps-new"), false);
    EXPECT_FALSE(prefs->HasKey(LoginLegalConsentStore::AcceptedPolicySetIdKey));
    EXPECT_FALSE(prefs->HasUnsavedChanges());
}

}  // namespace
