// The loading view built from its template: progress, dots and tips on unscaled time, the
// blocking error with Retry and Exit, the view manager's sorting orders and the toast layer.
// The account texts need an online flow that can sign in: the fixture registers an inert one.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UiBuild.h"
#include "src/account/LoadingView.h"
#include "src/account/TopLayerView.h"
#include "src/account/ViewManager.h"
#include "src/online/GoogleSdkRuntime.h"
#include "src/scenes/LoadingViewTemplate.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using namespace Kelvado::OnlineSdk;
using KelvadoPuzzle::testing::ShellApp;

// An online flow that can sign in and does nothing else.
class InertOnlineFlow : public IGoogleSdkBootstrapFlow {
public:
    const JwtSession* GetJwtSession() const override { return nullptr; }
    bool HasBillingService() const override { return false; }
    bool IsBootstrapCompleted() const override { return true; }
    std::string GetLocalizedPrice(const RechargeProductDefinition*) override { return {}; }
    void StartPurchase(const RechargeProductDefinition*, std::function<void()>) override {}
    // With only co_return in the body this is a coroutine that finishes without calling the
    // callback it was given, so no result is ever reported through it. The other routines here do
    // the same.
    engine::Routine RedeemRoutine(std::string, OnlineResultCallback) override { co_return; }
    engine::Routine RedeemDetailedRoutine(std::string, ServiceCallback<RedeemResponseData>) override { co_return; }
    engine::Routine SignOutRoutine(OnlineResultCallback) override { co_return; }
    engine::Routine SwitchAccountRoutine(OnlineResultCallback) override { co_return; }
    void MarkCloudSaveDirty(std::string) override {}
    void SaveCloudSaveNow(std::string) override {}
};

struct LoadingViewFixture : ::testing::Test {
    ShellApp shell;
    LoadingView* view = nullptr;
    // Not owned: the flow is a component of the game object created in SetUp. OnlineSdk code
    // reaches it only through the registration with GoogleSdkRuntime.
    InertOnlineFlow* flow = nullptr;

    // The order matters. The template is registered before the view is opened, and the flow is
    // registered before it too, because the texts chosen on opening depend on whether a flow is
    // present.
    void SetUp() override {
        KelvadoPuzzle::RegisterLoadingViewTemplate(shell.app.templates());
        shell.app.RegisterScene("Start", [](engine::Scene&) {
            engine::ui::AddScaler(engine::ui::CreateCanvas("Canvas"), {1080, 1920}, 0.5f);
        });
        shell.app.LoadScene(0);
        flow = &engine::GameObject::Create("OnlineFlow").AddComponent<InertOnlineFlow>();
        GoogleSdkRuntime::Register(*flow);
        view = LoadingView::OpenView();
        // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
        // the flow is created and registered before this check.
        ASSERT_NE(view, nullptr);
        // Game time stands still; the loading screen must keep moving on unscaled time.
        shell.app.time().SetTimeScale(0);
    }
    // Runs while the shell member is still alive, so the flow has not yet gone with its app. The
    // offline test has already unregistered the same flow, so a second call must be harmless.
    void TearDown() override { GoogleSdkRuntime::Unregister(*flow); }
    // The path is relative to the view's root. A missing object yields a marker string, so the
    // comparison fails readably; an object that is found must carry a Text component.
    std::string TextAt(const char* path) const {
        engine::Transform* t = view->transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::Text>()->text() : "<missing>";
    }
    // Steps until `seconds` have passed since now.
    void StepFor(double seconds) {
        // StepUntil takes an absolute time, so the wait is added to the real-time clock. Game time
        // is useless as a base, since its scale is 0.
        shell.StepUntil(shell.app.time().realtimeSinceStartup() + seconds);
    }
};

TEST_F(LoadingViewFixture, OpensOnceAboveOtherViewsWithItsTexts) {
    EXPECT_EQ(LoadingView::OpenView(), view);
    shell.Step();
    EXPECT_GE(view->GetComponent<engine::Canvas>()->sortingOrder(), LoadingView::MinSortingOrder);
    EXPECT_EQ(TextAt("Card/LoadingText"), "Connecting Account");
    EXPECT_EQ(TextAt("Card/StatusText"), "Preparing services");
    EXPECT_EQ(TextAt("Card/PercentText"), "0%");
    EXPECT_EQ(TextAt("Card/TipText"), "Tip: cloud save is updated after purchases and rewards.");
    LoadingView::CloseView();
    shell.Step();
    EXPECT_EQ(LoadingView::Instance(), nullptr);
}

TEST_F(LoadingViewFixture, OfflineItSpeaksOfNoAccountAndShowsNoTips) {
    LoadingView::CloseView();
    GoogleSdkRuntime::Unregister(*flow);
    // Lets the close take effect, so the next OpenView builds a new view instead of finding the
    // old one.
    shell.Step();
    view = LoadingView::OpenView();
    ASSERT_NE(view, nullptr);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(TextAt("Card/LoadingText"), "Loading");
        EXPECT_FALSE(view->transform().Find("Card/TipText")->gameObject().activeSelf());
        shell.Step();  // and still after its first frame
    }
}

TEST_F(LoadingViewFixture, ProgressIsClampedAndMovesAtNinePerTenPerSecondBothWays) {
    view->SetProgress(1.5f);
    // The target jumps and is clamped at once, while the displayed value only follows when frames
    // are stepped.
    EXPECT_FLOAT_EQ(view->targetProgress(), 1);
    view->SetProgress(-1);
    EXPECT_FLOAT_EQ(view->targetProgress(), 0);

    view->SetProgress(0.34f);
    shell.Step(10);  // 0.2 s
    // Ten steps of 0.02 s at 0.9 per second give 0.18. The remaining 0.16 takes about 0.18 s, so
    // the 0.3 s wait below is ample.
    EXPECT_NEAR(view->displayedProgress(), 0.18f, 1e-5);
    StepFor(0.3);
    EXPECT_FLOAT_EQ(view->displayedProgress(), 0.34f);
    view->SetProgress(0.28f);
    shell.Step(2);  // 0.04 s down at 0.9 per second
    EXPECT_NEAR(view->displayedProgress(), 0.304f, 1e-5);
    // Another 0.04 s could move the value by 0.036, from 0.304 to 0.268, but it must stop at the
    // target of 0.28 instead of overshooting.
    shell.Step(2);
    EXPECT_FLOAT_EQ(view->displayedProgress(), 0.28f);
}

TEST_F(LoadingViewFixture, PercentageRoundsHalvesToEven) {
    // Both targets fall on a half: 24.5 goes down to 24 and 25.5 goes up to 26. Rounding halves up
    // would show 25 for the first. The wait covers the 0.27 s the bar needs to get there.
    view->SetProgress(0.245f);
    StepFor(0.5);
    EXPECT_EQ(TextAt("Card/PercentText"), "24%");
    view->SetProgress(0.255f);
    StepFor(0.1);
    EXPECT_EQ(TextAt("Card/PercentText"), "26%");
}

TEST_F(LoadingViewFixture, DotsStepEveryThirtyFiveHundredthsAndTipsEveryTwoPointTwoSeconds) {
    view->SetStatusText("  Verifying login ");
    // Times here are absolute, counted from the start. Dots change at 0.35, 0.70, 1.05 and 1.40 s,
    // giving one, two, three and then none; each check lands just before or after a change.
    shell.StepUntil(0.34);
    EXPECT_EQ(TextAt("Card/StatusText"), "Verifying login");
    shell.StepUntil(0.36);
    EXPECT_EQ(TextAt("Card/StatusText"), "Verifying login.");
    shell.StepUntil(1.06);
    EXPECT_EQ(TextAt("Card/StatusText"), "Verifying login...");
    shell.StepUntil(1.42);
    EXPECT_EQ(TextAt("Card/StatusText"), "Verifying login");

    shell.StepUntil(2.18);
    EXPECT_EQ(TextAt("Card/TipText"), "Tip: cloud save is updated after purchases and rewards.");
    shell.StepUntil(2.22);
    EXPECT_EQ(TextAt("Card/TipText"), "Tip: Google Play prices are loaded from the store at runtime.");
    // Tips change at 2.2, 4.4 and 6.6 s, and the third change brings the first tip back.
    shell.StepUntil(6.62);
    EXPECT_EQ(TextAt("Card/TipText"), "Tip: cloud save is updated after purchases and rewards.");

    // An empty status falls back to the default text instead of leaving the line blank.
    view->SetStatusText("");
    EXPECT_EQ(view->status(), "Preparing services");
}

TEST_F(LoadingViewFixture, BlockingErrorFreezesTheViewAndRetryResumes) {
    view->SetProgress(1);
    // Must exist before ShowError, or the line logged there would not be captured.
    engine::LogCapture log;
    int retries = 0;
    // The empty message is replaced by the default text, which also appears in the log line.
    view->ShowError("", [&] { ++retries; }, {});
    EXPECT_TRUE(view->IsErrorVisible());
    EXPECT_EQ(TextAt("RuntimeErrorOverlay/Panel/Message"), "Connection failed. Please check your network and try again.");
    EXPECT_EQ(TextAt("RuntimeErrorOverlay/Panel/Tip"), "Please check your network connection and try again.");
    EXPECT_EQ(TextAt("RuntimeErrorOverlay/Panel/RetryButton/Text"), "Retry");
    EXPECT_EQ(TextAt("RuntimeErrorOverlay/Panel/QuitButton/Text"), "Exit");
    EXPECT_TRUE(log.Contains("LoadingView: showing blocking error. hasSerializedPanel=False retryButton=False "
                             "quitButton=False message=Connection failed."));

    // Without the freeze, these ten steps would bring the bar to 0.18, as the target is already 1.
    shell.Step(10);
    EXPECT_FLOAT_EQ(view->displayedProgress(), 0);  // stands still behind the error

    auto* retry = view->transform().Find("RuntimeErrorOverlay/Panel/RetryButton")->gameObject().GetComponent<engine::Button>();
    shell.Step();
    // One press both runs the callback and hides the error. The target of 1 survived, so the bar
    // moves again without a new SetProgress.
    retry->Press();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(view->IsErrorVisible());
    shell.Step(10);
    EXPECT_GT(view->displayedProgress(), 0);
    EXPECT_FALSE(shell.app.quitRequested());
}

TEST_F(LoadingViewFixture, ExitQuitsEvenWithoutAQuitCallback) {
    view->ShowError("Server unreachable", {}, {});
    EXPECT_EQ(TextAt("RuntimeErrorOverlay/Panel/Message"), "Server unreachable");
    shell.Step();
    view->transform().Find("RuntimeErrorOverlay/Panel/QuitButton")->gameObject().GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(shell.app.quitRequested());

    // The app's quit request is already set by the press above, so this half can only show that a
    // given callback runs and the error closes.
    bool quitCalled = false;
    view->ShowError("again", {}, [&] { quitCalled = true; });
    view->OnQuitClicked();
    EXPECT_TRUE(quitCalled);
    EXPECT_FALSE(view->IsErrorVisible());
}

TEST_F(LoadingViewFixture, ViewsWithoutAnOrderStackInTens) {
    shell.app.templates().Register("UI/Test", engine::Template{"Test", [](engine::Transform* parent) -> engine::GameObject& {
        return engine::ui::CreateRect("TestView", parent).gameObject();
    }});
    // SetUp has already opened the loading view. Resetting the layer count makes the first view
    // here start at 10.
    ViewManager::ClearInfo();
    engine::GameObject* a = ViewManager::LoadViewObj("UI/Test");
    engine::GameObject* b = ViewManager::LoadViewObj("UI/Test");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<engine::Canvas>()->sortingOrder(), 10);
    EXPECT_EQ(b->GetComponent<engine::Canvas>()->sortingOrder(), 20);
    EXPECT_EQ(a->transform().parent()->gameObject().name(), "Canvas");
    ViewManager::CloseView(b);
    // Closing the top view gives its layer back: the counter falls from 20 to 10, the order of the
    // view that remains.
    EXPECT_EQ(ViewManager::currentCanvasLayer, 10);
    engine::LogCapture log;
    EXPECT_EQ(ViewManager::LoadViewObj("UI/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("ViewManager: failed to load prefab from Resources/UI/Nothing"));
}

TEST_F(LoadingViewFixture, ASecondToastReplacesTheFirstAndRestartsItsTime) {
    TopLayerView::FloatingTextRaw("First");
    TopLayerView* toast = TopLayerView::Instance();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShowing());
    StepFor(2.0);
    TopLayerView::FloatingText("payment_canceled");
    EXPECT_EQ(toast->message(), "Payment canceled.");
    // By now 4.1 s have passed since the first toast but only 2.1 s since the second. If the time
    // had not restarted, the toast would be gone; 0.2 s later, at 2.3 s, it must be.
    StepFor(2.1);
    EXPECT_TRUE(toast->IsShowing());
    StepFor(0.2);
    EXPECT_FALSE(toast->IsShowing());
    TopLayerView::FloatingTextRaw("");  // ignored
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_EQ(toast->GetComponent<engine::Canvas>()->sortingOrder(), 32767);
}

}  // namespace
