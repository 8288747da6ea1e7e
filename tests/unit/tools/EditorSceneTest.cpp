/*
 * Sends levels through the editor scene and back: LayOutLevel turns a record into a tree of
 * objects, WriteLevel reads that tree into a record again. One test does this for the whole
 * shipped list through RoundTripLevels and compares the written text. The other uses a hand-made
 * level, looks at the box, lock and goal objects in between, then compares both records as JSON.
 * Each test creates an engine::App before it lays anything out.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "src/puzzle/editor/EditorComponents.h"
#include "tools/levels/core/EditorScene.h"
#include "tools/levels/core/LevelFiles.h"

namespace KelvadoLevels {
namespace {

using namespace KelvadoPuzzle;

const std::string kShippedLevels = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/JsonFiles/AllLevels.json";

// Every shipped level goes through the editor scene and comes back as the same record, so the
// written list is the shipped file byte for byte.
TEST(EditorScene, EveryShippedLevelRoundTripsLosslessly) {
    auto levels = LoadLevelList(kShippedLevels);
    ASSERT_TRUE(levels.ok()) << levels.error();
    engine::App app;
    RoundTripReport report = RoundTripLevels(levels.value());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(report.changedLevels.empty()) << report.changedLevels.size() << " levels changed, the first "
                                              << report.changedLevels.front();
    auto text = ReadTextFile(kShippedLevels);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(LevelListText(report.written), text.value());
}

// A level with everything the format carries, including what the game ignores.
AllItems RichLevel() {
    AllItems level;
    level.levelIndex = 42;
    level.levelMeta.difficulty = 7;
    level.levelMeta.levelConditions = {-1, 25, {{0, 3}, {2, 6}}};
    Slot locked;
    locked.type = 3;
    locked.index = 9;
    locked.size = 3;
    // Four cells against a size of 3, so the cell list has to survive as it is and cannot be
    // rebuilt from the size. The cells are a covered colour, a covered colour with one more entry,
    // the empty mark -1 and a cell with no entries.
    locked.gameItems = {{{2, -2}}, {{2, -2, 5}}, {{-1}}, {{}}};
    locked.slotObjectives = {{0, 3}, {2, 3}};
    locked.position = {-1.5f, 2.25f, 0.5f};
    locked.rotation = {1, 2, 3};
    Slot open;
    open.size = 2;
    open.gameItems = {{{0}}, {{0}}, {{0}}};
    open.position = {1.5f, -2, 0};
    level.slots.slots = {locked, open};
    level.undoMoves = {{{1, {0}, 1}, {2, {0, 0}, 0}, 1, 0}};
    return level;
}

TEST(EditorScene, LaysABoxOutWithItsCellsLockAndGoalsAndReadsItBack) {
    engine::App app;
    const AllItems level = RichLevel();
    engine::Transform& root = LayOutLevel(level);
    ASSERT_EQ(root.childCount(), 2);
    engine::Transform& box = *root.GetChild(0);
    auto* editor = box.gameObject().GetComponent<BlockBoxEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isLocked);
    EXPECT_EQ(editor->gameItems.size(), 4u);
    EXPECT_TRUE(editor->gameItems[0].inVisible);
    // Cell 2 holds -1 without the cover mark -2, so it is empty but not covered.
    EXPECT_FALSE(editor->gameItems[2].inVisible);
    EXPECT_EQ(box.localPosition(), (engine::Vec3{-1.5f, 2.25f, 0.5f})) << "centred on the slot";
    engine::Transform* lock = box.Find(BlockLockEditor::ObjectName);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->gameObject().activeSelf());
    auto* lockEditor = lock->gameObject().GetComponent<BlockLockEditor>();
    ASSERT_EQ(lockEditor->GoalBoxContainer()->childCount(), 2);
    // Goals keep the order of slotObjectives: child 1 comes from {2, 3} and shows its count, 3.
    EXPECT_EQ(lockEditor->GoalBoxContainer()->GetChild(1)->gameObject().GetComponent<GoalBlockEditor>()->GoalText()->text(), "3");
    // An open box carries the lock object too, only switched off.
    EXPECT_FALSE(root.GetChild(1)->Find(BlockLockEditor::ObjectName)->gameObject().activeSelf());

    // An edit in the scene reaches the record.
    root.GetChild(1)->SetLocalPosition({3, -2, 0});
    AllItems written = WriteLevel(root).value();
    EXPECT_EQ(written.slots.slots[1].position.x, 3);
    // Putting the old x back leaves the record equal to the original only if the edit changed
    // nothing else.
    written.slots.slots[1].position.x = 1.5f;
    EXPECT_EQ(engine::json::ToJson(written), engine::json::ToJson(level));

    // An object that was not laid out as a level gives no record at all, not an empty one.
    engine::GameObject& stranger = engine::GameObject::Create("NotALevel");
    EXPECT_EQ(WriteLevel(stranger.transform()), std::nullopt);
}

}  // namespace
}  // namespace KelvadoLevels
