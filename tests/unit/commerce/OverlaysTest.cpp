// The payment waiting overlay and the reward view: built in code on the scene's canvas, their
// texts, and the cases without a canvas.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UiBuild.h"
#include "src/cloud/PaymentWaitingOverlay.h"
#include "src/cloud/RewardView.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using namespace Kelvado::OnlineSdk;
namespace ui = engine::ui;

// Each test calls Load first to choose between a scene with a canvas and one without. The overlays
// attach to whatever canvas the scene offers, so this one flag separates the normal case from the
// case where nothing can be built.
struct OverlayTest : ::testing::Test {
    KelvadoPuzzle::testing::ShellApp shell;
    void Load(bool withCanvas) {
        shell.app.RegisterScene("Game", [withCanvas](engine::Scene&) {
            if (withCanvas) ui::AddScaler(ui::CreateCanvas("Canvas"), {1080, 1920}, 0.5f);
        });
        shell.app.LoadScene(0);
    }
    // Hide takes effect at the end of a frame, so the step lets the overlay really go while the
    // app is still alive.
    void TearDown() override {
        PaymentWaitingOverlay::Hide();
        shell.Step();
    }
};

TEST_F(OverlayTest, PaymentOverlayShowsTheProcessingTextAndIsRebuiltAfterHide) {
    Load(true);
    PaymentWaitingOverlay::Show();
    PaymentWaitingOverlay* overlay = PaymentWaitingOverlay::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->message(), "Processing payment...");
    EXPECT_NE(engine::GameObject::Find("Canvas/PaymentWaitingOverlay/Blocker"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Canvas/PaymentWaitingOverlay/Panel/Message"), nullptr);
    EXPECT_EQ(overlay->GetComponent<engine::Canvas>()->sortingOrder(), 1000);

    // A second Show while the overlay is up keeps the same object and replaces its message.
    PaymentWaitingOverlay::Show("Verifying purchase");
    EXPECT_EQ(PaymentWaitingOverlay::Instance(), overlay);
    EXPECT_EQ(overlay->message(), "Verifying purchase");

    // The repeated Hide checks that hiding twice is harmless. The object is looked up only after a
    // step, since removal is not immediate.
    PaymentWaitingOverlay::Hide();
    PaymentWaitingOverlay::Hide();
    shell.Step();
    EXPECT_EQ(engine::GameObject::Find("Canvas/PaymentWaitingOverlay"), nullptr);
    PaymentWaitingOverlay::Show();
    EXPECT_NE(PaymentWaitingOverlay::Instance(), nullptr);
}

TEST_F(OverlayTest, WithoutACanvasNothingIsShownAndNothingFails) {
    Load(false);
    PaymentWaitingOverlay::Show("x");
    EXPECT_EQ(PaymentWaitingOverlay::Instance(), nullptr);
    PaymentWaitingOverlay::Hide();
    RewardView::OpenView({{1001, 5}});
    EXPECT_EQ(RewardView::Instance(), nullptr);
    RewardView::CloseView();
}

TEST_F(OverlayTest, RewardViewListsRewardsAndClosesOnTheBackdrop) {
    Load(true);
    // An empty list still builds the view but leaves it inactive, so a non-null Instance does not
    // mean that the view is visible.
    RewardView::OpenView({});
    ASSERT_NE(RewardView::Instance(), nullptr);
    EXPECT_FALSE(RewardView::Instance()->gameObject().activeSelf());

    // The entry with amount 0 is left out of the text, which leaves one line for the coins.
    RewardView::OpenView({{1001, 500}, {2003, 0}});
    EXPECT_TRUE(RewardView::Instance()->gameObject().activeSelf());
    EXPECT_EQ(RewardView::Instance()->rewardTextValue(), "Coins x500");
    // Items are joined with line breaks and no trailing one; an id without a display name falls
    // back to "Item 77".
    EXPECT_EQ(RewardView::BuildRewardText({{2001, 2}, {77, 1}}), "Shuffle Booster x2\nItem 77 x1");

    engine::GameObject* blocker = engine::GameObject::Find("Canvas/RewardView/Blocker");
    ASSERT_NE(blocker, nullptr);
    // Closing deactivates the view and does not destroy it, which is why Instance can still be
    // dereferenced on the next line.
    blocker->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(RewardView::Instance()->gameObject().activeSelf());
}

}  // namespace
