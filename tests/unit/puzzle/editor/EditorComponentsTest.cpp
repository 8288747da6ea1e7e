/*
 * Runs the box, lock and block editors on game objects built inside an engine::App and checks the
 * sizes, positions, alphas and log lines they leave behind. EditorBox builds a box with its lock
 * as a child, so one height update can be followed from the box sprite to its collider and lock.
 * The block and goal cases build their own objects. Several cases leave a sprite, text or
 * container null, because the editors must tolerate half-wired objects.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/world/BoxCollider2D.h"
#include "src/puzzle/editor/EditorComponents.h"

namespace KelvadoPuzzle {
namespace {

struct EditorBox {
    engine::App app;
    engine::GameObject* box = nullptr;
    BlockBoxEditor* editor = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    BlockLockEditor* lock = nullptr;

    // With withSprite false the box gets neither sprite nor collider and the sprite pointer stays
    // null, while the lock and its parts are still built.
    explicit EditorBox(bool withSprite = true) {
        engine::App::BuildScope build(app);
        box = &engine::GameObject::Create("Box");
        box->transform().SetLocalPosition({2, 1, 0});
        editor = &box->AddComponent<BlockBoxEditor>();
        if (withSprite) {
            sprite = &box->AddComponent<engine::SpriteRenderer>();
            sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
            sprite->SetSize({1.5f, 1.3f});
            box->AddComponent<engine::BoxCollider2D>();
        }
        engine::GameObject& lockObject = engine::GameObject::Create(BlockLockEditor::ObjectName, &box->transform());
        lock = &lockObject.AddComponent<BlockLockEditor>();
        lock->lockBox = &lockObject.AddComponent<engine::SpriteRenderer>();
        lock->goalBoxContainer = &engine::GameObject::Create("Goals", &lockObject.transform()).transform();
    }
};

TEST(BlockBoxEditor, GrowsToItsCellsKeepingItsBottomEdgeAndSizesColliderAndLock) {
    EditorBox b;
    b.editor->SetData(4);
    b.editor->UpdateBoxHeight(1.01f, 1.3f);
    // Four cells take three steps of 1.01 plus one full cell of 1.3, so h is 4.33. The centre
    // rises by half the growth, 1.515, from 1 to 2.515, which leaves the bottom edge at 0.35.
    const float h = 3 * 1.01f + 1.3f;
    EXPECT_FLOAT_EQ(b.sprite->size().x, 1.5f);
    EXPECT_FLOAT_EQ(b.sprite->size().y, h);
    EXPECT_FLOAT_EQ(b.box->transform().localPosition().y, 1 + (h - 1.3f) / 2);
    EXPECT_FLOAT_EQ(b.box->transform().localPosition().y - h / 2, 1 - 1.3f / 2) << "the bottom edge stays";
    auto* collider = b.box->GetComponent<engine::BoxCollider2D>();
    // The collider is 0.25 smaller than the sprite on both axes: 1.25 by 4.08 here.
    EXPECT_FLOAT_EQ(collider->size().x, 1.25f);
    EXPECT_FLOAT_EQ(collider->size().y, h - 0.25f);
    EXPECT_EQ(b.lock->lockBox->size(), b.sprite->size());
}

TEST(BlockBoxEditor, WithoutASpriteNothingMoves) {
    EditorBox b(false);
    b.editor->UpdateBoxHeight(1.01f, 1.3f);
    EXPECT_EQ(b.box->transform().localPosition(), (engine::Vec3{2, 1, 0}));
    EXPECT_EQ(b.editor->size, 5) << "the default size";
}

TEST(BlockLockEditor, StacksGoalsAndChecksWhatItIsToldToRemove) {
    EditorBox b;
    b.lock->verticalSpacing = 0.75f;
    // The goals are plain children of the container and their child order is the stacking order,
    // so they end up at heights 0, 0.75 and 1.5.
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Goal", b.lock->GoalBoxContainer());
    b.lock->RearrangeLockedBlocks();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.lock->GoalBoxContainer()->GetChild(i)->localPosition(), (engine::Vec3{0, 0.75f * i, 0}));

    engine::LogCapture log;
    // Three goals make 0 to 2 the valid indexes. One past the end and a negative index each log a
    // warning with the current total.
    b.lock->RemoveGoal(3);
    b.lock->RemoveGoal(-1);
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning),
              (std::vector<std::string>{"Invalid index 3. Total goals: 3", "Invalid index -1. Total goals: 3"}));
    b.lock->RemoveGoal(0);
    EXPECT_EQ(b.lock->GoalBoxContainer()->childCount(), 3) << "the goal itself stays";
    EXPECT_TRUE(b.lock->gameObject().activeSelf());

    // Both calls check the container before they use it, so a null one costs a warning per call
    // and no crash.
    b.lock->goalBoxContainer = nullptr;
    log.Clear();
    b.lock->RemoveGoal(0);
    b.lock->RearrangeLockedBlocks();
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning),
              (std::vector<std::string>{"goalBoxContainer is missing!", "goalBoxContainer is missing!"}));
}

TEST(BlockEditorItem, TheCoverAndTheColourTakeTurnsAndGoalsShowTheirCount) {
    engine::App app;
    engine::GameObject& go = engine::GameObject::Create("Block");
    auto& block = go.AddComponent<BlockEditorItem>();
    block.SetVisibility(true);  // no sprites yet: nothing to do
    block.blockSprite = &go.AddComponent<engine::SpriteRenderer>();
    block.invisibleImage = &engine::GameObject::Create("Cover", &go.transform()).AddComponent<engine::SpriteRenderer>();
    // The last argument puts the cover on. Cover and colour swap through alpha alone, one at 1 and
    // the other at 0.
    block.SetData({}, 4, true);
    EXPECT_EQ(block.InvisibleImage()->color().a, 1);
    EXPECT_EQ(block.BlockSprite()->color().a, 0);
    EXPECT_EQ(block.Index(), 0) << "SetData leaves the index to the caller";
    block.SetVisibility(false);
    EXPECT_EQ(block.InvisibleImage()->color().a, 0);
    EXPECT_EQ(block.BlockSprite()->color().a, 1);

    auto& goal = engine::GameObject::Create("Goal").AddComponent<GoalBlockEditor>();
    goal.UpdateCount(7);  // no text: nothing to do
    goal.goalText = &goal.gameObject().AddComponent<engine::TextMesh>();
    goal.UpdateCount(12);
    EXPECT_EQ(goal.GoalText()->text(), "12");
}

}  // namespace
}  // namespace KelvadoPuzzle
