/*
 * Checks how an animator changes state and drives a sprite and transform as the App is stepped in
 * frames of 0.1 s. A trigger is set first and takes effect on the next step, whereas Play and
 * disabling act at once. The clips write scale and colour, so the tests read the result from those
 * components.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/world/Animator.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldSimulation.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

std::shared_ptr<AnimatorController> CharacterController() {
    // The Win clip lasts 1 s and leads back to Idle; Lose fades the colour to half in 0.5 s and
    // names no next state.
    auto c = std::make_shared<AnimatorController>();
    c->AddState({"Idle", AnimationClip::Hold("Idle", {1, 1, 1}), 1, {}})
        .AddState({"Win", AnimationClip::Bounce("Win", {1, 1, 1}, 1.5f, 1.0f), 1, "Idle"})
        .AddState({"Lose", AnimationClip::Tint("Lose", {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, 0.5f), 1, {}})
        .AddTransition({"", "Win", "Win"})
        .AddTransition({"", "Lose", "Lose"})
        .AddTransition({"", "Idle", "Reset"});
    return c;
}

struct AnimatorFixture : ::testing::Test {
    App app;
    // References returned by Create and AddComponent are kept as plain pointers; the fixture never
    // deletes them.
    GameObject* character = nullptr;
    Animator* anim = nullptr;
    SpriteRenderer* sprite = nullptr;
    void SetUp() override {
        character = &GameObject::Create("Character");
        sprite = &character->AddComponent<SpriteRenderer>();
        anim = &character->AddComponent<Animator>();
        anim->SetController(CharacterController());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Step(kDt);
    }
    bool In(const char* state) const { return anim->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(AnimatorFixture, TriggersMoveBetweenStatesAndAreConsumed) {
    Frames(1);
    EXPECT_TRUE(In("Idle"));
    anim->SetTrigger(Animator::StringToHash("Win"));
    Frames(1);
    EXPECT_TRUE(In("Win"));
    EXPECT_FALSE(anim->IsTriggerSet(Animator::StringToHash("Win")));
    Frames(5);  // halfway through the bounce
    EXPECT_NEAR(character->transform().localScale().x, 1.5f, 1e-4f);
    // Six more frames bring the clip to 1.1 s, one past its end at 1 s, which leaves room for
    // rounding in the sum of steps.
    Frames(6);  // the clip ended: on to its next state
    EXPECT_TRUE(In("Idle"));
    EXPECT_NEAR(character->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(AnimatorFixture, ATriggerWithoutATransitionStaysSetAndHarmless) {
    anim->SetTrigger("LoseMoves");
    Frames(2);
    EXPECT_TRUE(In("Idle"));
    EXPECT_TRUE(anim->IsTriggerSet(Animator::StringToHash("LoseMoves")));
}

TEST_F(AnimatorFixture, PlayStartsAStateAtANormalisedTime) {
    anim->Play("Lose", -1, 0.5f);
    EXPECT_TRUE(In("Lose"));
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    // Halfway from 1 to 0.5 is 0.75, already written without a step.
    EXPECT_NEAR(sprite->color().r, 0.75f, 1e-4f);
}

TEST_F(AnimatorFixture, DisablingWithoutKeepingStateRestoresValuesAndRestarts) {
    anim->SetTrigger("Lose");
    // One frame takes the trigger and five play the 0.5 s fade to its end.
    Frames(6);
    EXPECT_TRUE(In("Lose"));
    EXPECT_NEAR(sprite->color().r, 0.5f, 1e-4f);
    anim->SetEnabled(false);
    EXPECT_FLOAT_EQ(sprite->color().r, 1.0f) << "the animated colour is put back";
    anim->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorFixture, KeepingStateOnDisableResumesWhereItWas) {
    anim->SetKeepAnimatorStateOnDisable(true);
    anim->SetTrigger("Lose");
    Frames(2);
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(In("Lose"));
}

// An animator is stepped only while it is enabled and has a controller.
TEST_F(AnimatorFixture, OnlyAnAnimatorWithAControllerIsStepped) {
    auto stepped = [&] { return WorldSimulation::For(app).count(); };
    auto& bare = GameObject::Create("Bare").AddComponent<Animator>();
    // The one counted is the fixture's animator; the bare one has no controller yet.
    EXPECT_EQ(stepped(), 1);
    bare.SetController(CharacterController());
    EXPECT_EQ(stepped(), 2);
    bare.SetEnabled(false);
    EXPECT_EQ(stepped(), 1);
    bare.SetEnabled(true);
    // Removing the controller takes the fixture's animator out of the count, so the one left is
    // the other.
    anim->SetController(nullptr);
    EXPECT_EQ(stepped(), 1);
    Frames(2);
    EXPECT_TRUE(bare.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST(AnimatorHashTest, NamesHashStablyAndDistinctly) {
    EXPECT_EQ(Animator::StringToHash("Win"), Animator::StringToHash(std::string("Win")));
    EXPECT_NE(Animator::StringToHash("Win"), Animator::StringToHash("Lose"));
    EXPECT_NE(Animator::StringToHash("Reset"), Animator::StringToHash("LoseMoves"));
}

}  // namespace
