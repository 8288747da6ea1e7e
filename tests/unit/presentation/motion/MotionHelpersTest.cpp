/*
 * Checks the scale, slide, press, logo and confetti effects by advancing a test app through time
 * and reading transforms, callbacks and sound counts at chosen moments. Most checks sit a little
 * before and after a stage should change, so changing a duration or delay means moving the
 * matching Advance calls. Much of the code is about interruption: an effect that is replaced,
 * killed or disabled must leave the right pose behind, and its completion must run once or not at
 * all, depending on what cut it short.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/core/ButtonScaler.h"
#include "src/presentation/motion/ConfettiManager.h"
#include "src/presentation/motion/LogoIntroAnimator.h"
#include "src/presentation/motion/MoveAnimation.h"
#include "src/presentation/motion/ScaleAnimation.h"
#include "src/progression/save/EventManager.h"
#include "src/shell/audio/AudioManager.h"
#include "tests/unit/progression/lives/ProgressionTestApp.h"

namespace KelvadoPuzzle {
namespace {

using testing::ProgressionTestApp;

TEST(ScaleAnimation, ShowStartsAtTheMultiplierAndEndsAtExactlyOne) {
    ProgressionTestApp t;
    auto& go = engine::GameObject::Create("Popup");
    ScaleAnimation anim(&go.transform());
    int done = 0;
    // The start scale is applied inside the call, before any frame, so the popup is never drawn at
    // its old size first.
    anim.Show(0.4f, 1.02f, 0, engine::Ease::OutBack, [&] { ++done; });
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.02f);
    t.Advance(0.2);
    EXPECT_EQ(done, 0);
    t.Advance(0.25);
    // Compared exactly, unlike the start value: the ease overshoots, and a popup left at nearly 1
    // would stay slightly off size. The time is now 0.45 s, past the 0.4 s duration.
    EXPECT_EQ(go.transform().localScale().x, 1.0f);
    EXPECT_EQ(done, 1);
}

TEST(ScaleAnimation, ASecondShowKillsTheFirstAndOnlyItsCompletionRuns) {
    ProgressionTestApp t;
    auto& go = engine::GameObject::Create("Popup");
    ScaleAnimation anim(&go.transform());
    int first = 0, second = 0;
    anim.Show(0.4f, 1.02f, 0, engine::Ease::OutBack, [&] { ++first; });
    t.Advance(0.1);
    // Replaces the first show at 0.1 s of its 0.4 s. The dropped callback must not fire even after
    // the whole time has passed.
    anim.Show(0.4f, 1.02f, 0, engine::Ease::OutBack, [&] { ++second; });
    t.Advance(1.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A hide begun after the show has finished is an ordinary one, so its callback takes the
    // shared counter from 1 to 2.
    anim.Hide(0.01f, 0, [&] { ++second; });
    t.Advance(0.1);
    EXPECT_EQ(second, 2);
}

// A page marks itself hidden when its hide completes: stopping its animations mid-hide must
// still complete it, while a show that replaces the hide drops it.
TEST(ScaleAnimation, KillAllCompletesAHideInFlightButAShowSupersedesIt) {
    ProgressionTestApp t;
    auto& go = engine::GameObject::Create("Popup");
    ScaleAnimation anim(&go.transform());
    int hidden = 0;
    anim.HidePopup([&] { ++hidden; });
    // The completion runs inside this call, without a frame in between.
    anim.KillAll();
    EXPECT_EQ(hidden, 1);
    // The pending completion was used up by the first call, so neither a second kill nor the
    // passing of time may run it again.
    anim.KillAll();
    t.Advance(0.1);
    EXPECT_EQ(hidden, 1);

    anim.HidePopup([&] { ++hidden; });
    // The show discards the waiting hide completion. If it survived, the later KillAll would mark
    // a visible page as hidden.
    anim.ShowPopup();
    t.Advance(0.5);
    anim.KillAll();
    EXPECT_EQ(hidden, 1);
}

// The scene's end kills every tween before the pages stop their animations; a hide cut short
// there, or by another hide, still completes, and only once.
TEST(ScaleAnimation, AHideKilledElsewhereOrReplacedByAHideCompletesOnce) {
    ProgressionTestApp t;
    auto& go = engine::GameObject::Create("Popup");
    ScaleAnimation anim(&go.transform());
    int first = 0, second = 0;
    anim.HidePopup([&] { ++first; });
    // This kills the tween behind the helper's back. The helper has to remember that its hide is
    // still owed a completion, which is checked after its own KillAll.
    engine::Tween::KillAll();
    anim.KillAll();
    EXPECT_EQ(first, 1);

    anim.HidePopup([&] { ++first; });
    anim.HidePopup([&] { ++second; });
    // The second hide completes the first at once: the count goes from 1 to 2 before any time has
    // advanced.
    EXPECT_EQ(first, 2);
    t.Advance(0.1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 2);
}

// Default-constructed helpers have nothing to move. They still call back, so a page waiting for
// the end of its animation is not left hanging, and each call logs one error.
TEST(MotionHelpers, WithoutATransformTheyReportItAndCompleteAtOnce) {
    ProgressionTestApp t;
    engine::LogCapture log;
    int done = 0;
    ScaleAnimation().Show(0.4f, 1.02f, 0, engine::Ease::OutBack, [&] { ++done; });
    MoveAnimation().Hide(0.2f, 0, [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Transform value cannot be null. Please ensure it is assigned in the Inspector or passed "
                             "through the constructor."));
}

// Puts a 200 by 300 panel on a canvas, away from the origin at (10, 40), so that a return to the
// wrong place shows up in the position.
class MoveAnimationTest : public ::testing::Test {
protected:
    ProgressionTestApp t;
    engine::RectTransform* panel = nullptr;

    void SetUp() override {
        auto& canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        auto& go = engine::GameObject::CreateWith<engine::RectTransform>("Panel", &canvasObject.transform());
        panel = engine::RectTransform::From(&go.transform());
        panel->SetSizeDelta({200, 300});
        panel->SetAnchoredPosition({10, 40});
        // Updates the layout now, because the tests read the canvas height before any frame has
        // been stepped.
        engine::Canvas::ForceUpdateCanvases();
    }
    // Half the root's height plus half of the panel's 300. With a root 1000 high that is 500 + 150
    // = 650, used upwards for the show and downwards for the hide.
    float OffScreen() const {
        auto* root = engine::RectTransform::From(panel->parent());
        return root->rect().height / 2 + 150;
    }
};

TEST_F(MoveAnimationTest, HideSlidesBelowThenShowComesBackFromAboveToItsPlace) {
    MoveAnimation anim(panel);
    const engine::Vec3 home = panel->localPosition();
    // Fails early if the root has no height, since the slide distances below would then prove
    // nothing.
    ASSERT_GT(OffScreen(), 150);
    bool hidden = false;
    anim.Hide(0.2f, 0, [&] { hidden = true; });
    t.Advance(0.18);  // the back-in ease first pulls up a little, then drops
    EXPECT_LT(panel->localPosition().y, -OffScreen() / 2);
    t.Advance(0.07);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(panel->localPosition().y, home.y);  // put back for the next show

    bool shown = false;
    anim.Show(0.25f, 1, 0, engine::Ease::OutBack, [&] { shown = true; });
    // The show places the panel above the screen during the call and leaves x alone, so the slide
    // is purely vertical.
    EXPECT_FLOAT_EQ(panel->localPosition().y, OffScreen());
    EXPECT_EQ(panel->localPosition().x, home.x);
    t.Advance(0.3);
    EXPECT_TRUE(shown);
    EXPECT_EQ(panel->localPosition().y, home.y);
}

// The hide starts at 0.1 s of the show, while the panel is still on its way. Taking that passing
// position as home would leave the panel displaced for good, so the helper must keep the one from
// before the show.
TEST_F(MoveAnimationTest, HideCutIntoAShowStillReturnsToTheRightPlace) {
    MoveAnimation anim(panel);
    const engine::Vec3 home = panel->localPosition();
    anim.Show(0.25f, 1, 0, engine::Ease::OutBack);
    t.Advance(0.1);
    anim.Hide(0.2f, 0);
    t.Advance(0.3);
    EXPECT_EQ(panel->localPosition().y, home.y);
}

TEST(ButtonScaler, PressScalesTheTargetChildAndReleaseSpringsBack) {
    ProgressionTestApp t;
    auto& button = engine::GameObject::Create("Button");
    auto& child = engine::GameObject::Create("Icon", &button.transform());
    ButtonScaler* scaler = nullptr;
    {
        engine::App::BuildScope build(t.app);
        scaler = &button.AddComponent<ButtonScaler>();
        scaler->targetTransform = &child.transform();
    }
    engine::PointerEventData e;
    scaler->OnPointerDown(e);
    t.Advance(0.15);
    // The default press scale is 0.9, reached within 0.15 s. It goes to the assigned child, while
    // the button's own transform keeps its size.
    EXPECT_FLOAT_EQ(child.transform().localScale().x, 0.9f);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
    scaler->OnPointerUp(e);
    t.Advance(0.15);
    EXPECT_EQ(child.transform().localScale().x, 1.0f);

    auto& plain = engine::GameObject::Create("Plain");
    // No target is assigned here, so the object itself is scaled, and RoundScale makes the press
    // deeper at 0.85.
    ButtonScaler& own = ButtonScaler::AddTo(plain, ButtonScaler::RoundScale);
    own.OnPointerDown(e);
    t.Advance(0.15);
    EXPECT_FLOAT_EQ(plain.transform().localScale().x, 0.85f);
}

TEST(LogoIntroAnimator, StagesTheGroupsAndRestoresTheLogoWhenDisabled) {
    ProgressionTestApp t;
    auto& logo = engine::GameObject::CreateWith<engine::RectTransform>("Logo");
    // A scale other than 1, so that restoring the logo can be told apart from resetting it.
    logo.transform().SetLocalScale(0.7f);
    auto group = [&](const char* name) {
        return engine::RectTransform::From(&engine::GameObject::CreateWith<engine::RectTransform>(name, &logo.transform()).transform());
    };
    engine::RectTransform *bg = group("Background"), *sort = group("Sort"), *match = group("Match");
    // The logo stays inactive while the groups are assigned, because enabling it is what starts
    // the intro.
    logo.SetActive(false);
    auto& anim = logo.AddComponent<LogoIntroAnimator>();
    anim.background = bg;
    anim.sortGroup = sort;
    anim.matchGroup = match;
    logo.SetActive(true);

    EXPECT_EQ(bg->localScale().x, 0);
    t.Advance(0.15);
    EXPECT_GT(bg->localScale().x, 0);
    EXPECT_EQ(sort->localScale().x, 0);   // starts at 0.2 s
    t.Advance(0.15);                      // 0.3 s
    EXPECT_GT(sort->localScale().x, 0);
    EXPECT_EQ(match->localScale().x, 0);  // starts at 0.35 s
    t.Advance(0.3);                       // 0.6 s: sort has peaked at 1.1 and is settling
    EXPECT_GT(match->localScale().x, 0);
    t.Advance(0.5);
    EXPECT_EQ(bg->localScale().x, 1.0f);
    EXPECT_EQ(sort->localScale().x, 1.0f);
    EXPECT_EQ(match->localScale().x, 1.0f);

    // Disturbs the logo's scale so that the check after disabling shows a real restore to 0.7.
    logo.transform().SetLocalScale(2.0f);
    logo.SetActive(false);
    EXPECT_FLOAT_EQ(logo.transform().localScale().x, 0.7f);

    // Shown again while a group settles: the settle of the old run must not carry over.
    logo.SetActive(true);
    t.Advance(0.55);  // sort peaked at 0.5 s and is settling
    logo.SetActive(false);
    logo.SetActive(true);
    t.Advance(0.1);
    EXPECT_EQ(sort->localScale().x, 0);  // the new run starts it at 0.2 s
}

// The effect's object starts inactive, so finding it active later proves that the manager switched
// it on. The audio manager is there so that sounds can be counted by name.
class ConfettiManagerTest : public ::testing::Test {
protected:
    ProgressionTestApp t;
    ConfettiManager* confetti = nullptr;
    engine::ParticleSystem* effect = nullptr;

    void SetUp() override {
        engine::GameObject::Create("Audio").AddComponent<AudioManager>();
        auto& go = engine::GameObject::Create("Confetti");
        auto& effectObject = engine::GameObject::Create("WinEffect");
        effect = &effectObject.AddComponent<engine::ParticleSystem>();
        effectObject.SetActive(false);
        confetti = &go.AddComponent<ConfettiManager>();
        confetti->winEffect = effect;
    }
};

TEST_F(ConfettiManagerTest, PlaysTheFirstSoundAtOnceAndTheEffectAfterTheDelayOnRealTime) {
    // With scaled time stopped, a delay that ran on it would never end. The two checks place the
    // effect between 0.45 s and 0.55 s after the event.
    t.app.time().SetTimeScale(0);
    EventManager::OpenLevelComplete.Raise();
    EXPECT_EQ(t.Audio().SoundCount("win1"), 1);
    t.Advance(0.45);
    EXPECT_EQ(t.Audio().SoundCount("win2"), 0);
    t.Advance(0.1);
    EXPECT_EQ(t.Audio().SoundCount("win2"), 1);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    EXPECT_TRUE(effect->isPlaying());
}

TEST_F(ConfettiManagerTest, ClosingWithinTheDelayCancelsTheEffectAndItsSound) {
    EventManager::OpenLevelComplete.Raise();
    // Still inside the delay. The following second carries the clock to 1.3 s, well past the
    // moment when the effect would have started.
    t.Advance(0.3);
    EventManager::CloseLevelComplete.Raise();
    t.Advance(1.0);
    EXPECT_EQ(t.Audio().SoundCount("win1"), 1);
    EXPECT_EQ(t.Audio().SoundCount("win2"), 0);
    EXPECT_FALSE(effect->gameObject().activeSelf());
}

}  // namespace
}  // namespace KelvadoPuzzle
