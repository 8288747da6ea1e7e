#pragma once
// A stepped App with a scene canvas and an event system, the sandbox store on a fresh data
// directory (signing with a test key) and the store bridge, plus helpers that wait for the
// store's thread and then run the frame that drains the bridge's queue. The sandbox catalog
// sells coins_small ($0.99), coins_medium and the non-consumable no_ads among others.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/store/SandboxActivity.h"
#include "desktop/store/SandboxPurchaseSheet.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "src/commerce/GooglePlayBillingBridge.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace commerce_test {

inline constexpr const char* kStoreKey = "test-sandbox-store-key";

struct Runner : engine::Component {};

inline Kelvado::OnlineSdk::RechargeProductPtr Product(std::string productId, std::string key = {},
                                                      std::string rewardKey = {}) {
    auto definition = std::make_shared<Kelvado::OnlineSdk::RechargeProductDefinition>();
    definition->Key = key.empty() ? productId : key;
    definition->ProductId = std::move(productId);
    definition->RewardKey = std::move(rewardKey);
    definition->Enabled = true;
    return definition;
}

// What one Initialize, Purchase or RestorePurchases answered.
struct Answers {
    int initializeCalls = 0;
    bool initializeSuccess = false;
    std::string initializeMessage;
    int purchaseCalls = 0;
    Kelvado::OnlineSdk::PlatformPurchaseResult purchase;
    int restoreCalls = 0;
    std::vector<Kelvado::OnlineSdk::PlatformPurchaseRecord> restored;
};

struct BillingHarness {
    KelvadoPuzzle::testing::ShellApp shell;
    std::shared_ptr<Kelvado::Desktop::SandboxStore> store;
    std::unique_ptr<Kelvado::OnlineSdk::GooglePlayBillingBridge> bridge;
    Runner* runner = nullptr;
    Answers answers;

    explicit BillingHarness(std::string dataDirectory = {}) {
        shell.app.RegisterScene("Store", [](engine::Scene&) {
            engine::ui::AddScaler(engine::ui::CreateCanvas("Canvas"), {1080, 1920}, 0.5f);
            engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
            engine::GameObject::Create("Runner").AddComponent<Runner>();
        });
        shell.app.LoadScene(0);
        runner = engine::FindObjectOfType<Runner>();
        InstallStore(dataDirectory.empty() ? shell.root + "/data" : dataDirectory);
        bridge = std::make_unique<Kelvado::OnlineSdk::GooglePlayBillingBridge>();
    }
    ~BillingHarness() {
        bridge.reset();
        if (store) store->WaitIdle();
    }

    void InstallStore(const std::string& dataDirectory) {
        Kelvado::Desktop::SandboxStoreSettings settings = Kelvado::Desktop::DefaultSandboxStoreSettings(dataDirectory);
        settings.storeKey = kStoreKey;
        store = Kelvado::Desktop::InstallSandboxStore(shell.app, settings);
    }

    // Lets the store's thread deliver what it has, then runs a frame so the bridge hears it.
    void Settle(int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            store->WaitIdle();
            shell.Step();
        }
    }

    void Initialize(const Kelvado::OnlineSdk::RechargeProductList& products) {
        bridge->Initialize(*runner, products, [this](bool success, std::string message) {
            ++answers.initializeCalls;
            answers.initializeSuccess = success;
            answers.initializeMessage = std::move(message);
        });
    }
    void Purchase(const Kelvado::OnlineSdk::RechargeProductDefinition* definition, std::string accountId = "ORDER-1") {
        bridge->Purchase(*runner, definition, std::move(accountId), [this](Kelvado::OnlineSdk::PlatformPurchaseResult result) {
            ++answers.purchaseCalls;
            answers.purchase = std::move(result);
        });
    }
    void Restore() {
        bridge->RestorePurchases(*runner, [this](std::vector<Kelvado::OnlineSdk::PlatformPurchaseRecord> records) {
            ++answers.restoreCalls;
            answers.restored = std::move(records);
        });
    }

    // Taps a UI element through the real input path.
    void Tap(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto* rect = dynamic_cast<engine::RectTransform*>(&go->transform());
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        ASSERT_TRUE(rect && canvas) << path;
        engine::Canvas::ForceUpdateCanvases();
        auto corners = rect->GetWorldCorners();
        engine::Vec2 center = canvas->rootCanvas().WorldToScreen((corners[0] + corners[2]) * 0.5f);
        engine::Input::For(shell.app).InjectTap(center);
        shell.Step(2);
    }
};

}  // namespace commerce_test
