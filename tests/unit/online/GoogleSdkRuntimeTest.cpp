#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "src/online/ConfigCtrl.h"
#include "src/online/CustomLanguageKey.h"
#include "src/online/GoogleSdkRuntime.h"
#include "src/online/JwtSession.h"
#include "src/online/LegalLocaleProvider.h"
#include "src/online/Utility.h"

using namespace Kelvado::OnlineSdk;

namespace Kelvado::OnlineSdk {
// The catalog's product record is defined by the commerce code; the facade only passes it on.
struct RechargeProductDefinition {
    std::string productId;
};
}  // namespace Kelvado::OnlineSdk

namespace {

constexpr std::int64_t kNow = 1'700'000'000;

class FakeFlow : public IGoogleSdkBootstrapFlow {
public:
    JwtSession session;
    bool billing = true;
    bool completed = false;
    std::string price;
    std::vector<std::string> calls;

    const JwtSession* GetJwtSession() const override { return &session; }
    bool HasBillingService() const override { return billing; }
    bool IsBootstrapCompleted() const override { return completed; }
    std::string GetLocalizedPrice(const RechargeProductDefinition* d) override {
        calls.push_back("price:" + d->productId);
        return price;
    }
    void StartPurchase(const RechargeProductDefinition* d, std::function<void()>) override {
        calls.push_back("purchase:" + d->productId);
    }
    engine::Routine RedeemRoutine(std::string code, OnlineResultCallback cb) override { return Answer("redeem:" + code, cb); }
    engine::Routine RedeemDetailedRoutine(std::string code, ServiceCallback<RedeemResponseData> cb) override {
        calls.push_back("redeemDetailed:" + code);
        return Detailed(cb);
    }
    engine::Routine SignOutRoutine(OnlineResultCallback cb) override { return Answer("signOut", cb); }
    engine::Routine SwitchAccountRoutine(OnlineResultCallback cb) override { return Answer("switch", cb); }
    void MarkCloudSaveDirty(std::string reason) override { calls.push_back("dirty:" + reason); }
    void SaveCloudSaveNow(std::string reason) override { calls.push_back("save:" + reason); }

private:
    engine::Routine Answer(std::string call, OnlineResultCallback cb) {
        calls.push_back(call);
        co_await engine::NextFrame();
        cb(true, "");
    }
    static engine::Routine Detailed(ServiceCallback<RedeemResponseData> cb) {
        cb(ServiceResult<RedeemResponseData>::Ok(RedeemResponseData{}, 200, "{}"));
        co_return;
    }
};

struct RuntimeFixture : ::testing::Test {
    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();
    engine::App app;
    FakeFlow& flow = engine::GameObject::Create("Flow").AddComponent<FakeFlow>();
    RechargeProductDefinition coins{"coins_small"};

    RuntimeFixture() {
        clock->SetUnixSeconds(kNow);
        app.SetWallClock(clock);
        app.SetService(std::make_shared<engine::Application>());
    }
    ~RuntimeFixture() override {
        GoogleSdkRuntime::Unregister(flow);
        while (GoogleSdkRuntime::SuppressDirtyDepth() > 0) GoogleSdkRuntime::SuppressCloudSaveNotifications(false);
    }
    void SignInFlow() {
        flow.session.Token = "token";
        flow.session.ExpiresAt = kNow + 60;
    }
};

TEST_F(RuntimeFixture, WithoutAFlowEveryCallDoesNothingAndCallsNoCallback) {
    int callbacks = 0;
    auto count = [&](bool, std::string) { ++callbacks; };
    GoogleSdkRuntime::Redeem("CODE", count);
    GoogleSdkRuntime::SignOut(count);
    GoogleSdkRuntime::SwitchAccount(count);
    GoogleSdkRuntime::RedeemDetailed("CODE", [&](auto) { ++callbacks; });
    GoogleSdkRuntime::StartPurchase(&coins, nullptr);
    GoogleSdkRuntime::MarkCloudSaveDirty("coins");
    GoogleSdkRuntime::SaveCloudSaveNow("level");
    for (int i = 0; i < 3; ++i) app.Step(0.016f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(GoogleSdkRuntime::CanUseOnlineFeatures());
    EXPECT_FALSE(GoogleSdkRuntime::CanUsePayments());
    EXPECT_FALSE(GoogleSdkRuntime::IsBootstrapCompleted());
    EXPECT_EQ(GoogleSdkRuntime::GetLocalizedPrice(&coins, "$0.99"), "$0.99");
    EXPECT_TRUE(flow.calls.empty());
}

TEST_F(RuntimeFixture, ForwardsToTheRegisteredFlowAndStartsItsRoutinesOnIt) {
    GoogleSdkRuntime::Register(flow);
    std::vector<std::string> answers;
    GoogleSdkRuntime::Redeem("SPRING", [&](bool ok, std::string) { answers.push_back(ok ? "redeem ok" : "redeem failed"); });
    GoogleSdkRuntime::SignOut([&](bool, std::string) { answers.push_back("signed out"); });
    GoogleSdkRuntime::SwitchAccount([&](bool, std::string) { answers.push_back("switched"); });
    GoogleSdkRuntime::RedeemDetailed("X1", [&](ServiceResult<RedeemResponseData> r) { answers.push_back(r.Success ? "detailed" : "?"); });
    GoogleSdkRuntime::StartPurchase(&coins, nullptr);
    GoogleSdkRuntime::MarkCloudSaveDirty("coins");
    GoogleSdkRuntime::SaveCloudSaveNow("level");
    app.Step(0.016f);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"redeem:SPRING", "signOut", "switch", "redeemDetailed:X1",
                                                    "purchase:coins_small", "dirty:coins", "save:level"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"detailed", "redeem ok", "signed out", "switched"}));
}

TEST_F(RuntimeFixture, OnlineAndPaymentsFollowTheSessionAndBilling) {
    GoogleSdkRuntime::Register(flow);
    EXPECT_FALSE(GoogleSdkRuntime::CanUseOnlineFeatures());
    EXPECT_TRUE(GoogleSdkRuntime::UseLegacyEditorPurchase());  // development host without payments
    SignInFlow();
    EXPECT_TRUE(GoogleSdkRuntime::CanUseOnlineFeatures());
    EXPECT_TRUE(GoogleSdkRuntime::CanUsePayments());
    EXPECT_FALSE(GoogleSdkRuntime::UseLegacyEditorPurchase());
    flow.billing = false;
    EXPECT_FALSE(GoogleSdkRuntime::CanUsePayments());
    clock->SetUnixSeconds(kNow + 60);  // expired
    EXPECT_FALSE(GoogleSdkRuntime::CanUseOnlineFeatures());

    app.GetService<engine::Application>()->SetDevelopmentHost(false);
    EXPECT_FALSE(GoogleSdkRuntime::UseLegacyEditorPurchase());
    flow.completed = true;
    EXPECT_TRUE(GoogleSdkRuntime::IsBootstrapCompleted());
}

TEST_F(RuntimeFixture, LocalizedPriceFallsBackUntilTheStoreHasOne) {
    GoogleSdkRuntime::Register(flow);
    EXPECT_EQ(GoogleSdkRuntime::GetLocalizedPrice(&coins, "$0.99"), "$0.99");
    EXPECT_EQ(GoogleSdkRuntime::GetLocalizedPrice(nullptr, "$0.99"), "$0.99");
    flow.price = "0,99 €";
    EXPECT_EQ(GoogleSdkRuntime::GetLocalizedPrice(&coins, "$0.99"), "0,99 €");
}

TEST_F(RuntimeFixture, SuppressionNestsAndNeverGoesBelowZero) {
    GoogleSdkRuntime::Register(flow);
    GoogleSdkRuntime::SuppressCloudSaveNotifications(false);
    EXPECT_EQ(GoogleSdkRuntime::SuppressDirtyDepth(), 0);
    GoogleSdkRuntime::SuppressCloudSaveNotifications(true);
    GoogleSdkRuntime::SuppressCloudSaveNotifications(true);
    GoogleSdkRuntime::SuppressCloudSaveNotifications(false);
    GoogleSdkRuntime::MarkCloudSaveDirty("coins");
    GoogleSdkRuntime::SaveCloudSaveNow("level");
    EXPECT_TRUE(flow.calls.empty());
    GoogleSdkRuntime::SuppressCloudSaveNotifications(false);
    GoogleSdkRuntime::MarkCloudSaveDirty("coins");
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"dirty:coins"}));
}

TEST_F(RuntimeFixture, ADestroyedFlowReadsAsAbsentAndUnregisterIgnoresOthers) {
    GoogleSdkRuntime::Register(flow);
    FakeFlow& other = engine::GameObject::Create("Other").AddComponent<FakeFlow>();
    GoogleSdkRuntime::Unregister(other);
    EXPECT_EQ(GoogleSdkRuntime::BootstrapFlow(), &flow);

    engine::Destroy(&flow.gameObject());
    app.Step(0.016f);
    EXPECT_EQ(GoogleSdkRuntime::BootstrapFlow(), nullptr);
    GoogleSdkRuntime::MarkCloudSaveDirty("coins");  // no crash, nothing forwarded
}

TEST(ConfigCtrl, LooksUpTextsAndFallsBackToTheKey) {
    EXPECT_EQ(ConfigCtrl::GetStringByKey(""), "");
    EXPECT_EQ(ConfigCtrl::GetStringByKey("loading_retry_button"), "Retry");
    EXPECT_EQ(ConfigCtrl::GetStringByKey(CustomLanguageKey::GiftCodeSuccessPrefix), "Redeemed successfully: ");
    EXPECT_EQ(ConfigCtrl::GetStringByKey("no_such_key"), "no_such_key");
    EXPECT_EQ(ConfigCtrl::TextByKey().size(), 42u);
    EXPECT_EQ(ConfigCtrl::GetStringByKey(CustomLanguageKey::LoadingTipKeys[1]),
              "Tip: Google Play prices are loaded from the store at runtime.");
}

TEST(LegalLocale, IsAlwaysUsEnglish) { EXPECT_EQ(KelvadoLegalLocaleProvider().GetLegalLocale(), "en-US"); }

TEST(Utility, TimeStampComesFromTheAppsWallClockIn64Bits) {
    engine::App app;
    auto clock = std::make_shared<engine::ManualWallClock>();
    clock->SetUnixSeconds(4'102'444'800);  // 2100-01-01, past the 32-bit range
    app.SetWallClock(clock);
    EXPECT_EQ(Utility::GetCurTimeStamp(), 4'102'444'800);
}

}  // namespace
