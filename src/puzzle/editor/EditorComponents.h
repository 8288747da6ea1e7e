#pragma once
// The components of the level editing scene, from which an authoring tool writes level
// records: an editor box (`BlockBoxEditor`) with its cells and lock objectives, the box's lock
// (`BlockLockEditor`, on its child "LockContainer") with a stack of goal boxes
// (`GoalBlockEditor`), and one editor block (`BlockEditorItem`). The game never creates them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TextMesh.h"
#include "src/puzzle/editor/EditorRecords.h"

namespace KelvadoPuzzle {

class BlockLockEditor : public engine::Component {
public:
    static constexpr const char* ObjectName = "LockContainer";

    engine::Ref<engine::SpriteRenderer> lockBox, lockSprite;
    engine::Ref<engine::Transform> goalBoxContainer;
    engine::Template goalBoxTemplate;  // builds one GoalBlockEditor
    float verticalSpacing = 1;

    engine::Transform* GoalBoxContainer() const { return goalBoxContainer.Get(); }

    void SetLockBoxSize(engine::Vec2 newSize);
    // Checks the index; deactivates the lock once the container is empty (the goal itself
    // stays where it is).
    void RemoveGoal(int index);
    // Stacks the goal boxes upwards, `verticalSpacing` apart, the first lowest.
    void RearrangeLockedBlocks();
    void AddLockedObjective(const LockSlotObjective&) {}
};

class BlockBoxEditor : public engine::Component {
public:
    int size = 5;  // cells
    bool isLocked = false;
    std::vector<SlotObjective> slotObjectives;
    std::vector<GameBlockItem> gameItems;
    std::vector<LockSlotObjective> lockedItems;

    void SetData(int newSize) { size = newSize; }
    // Gives the box the height of `size` cells, keeping its bottom edge where it is, and
    // sizes its collider and lock to match.
    void UpdateBoxHeight(float blockYoffset, float defaultHeight);
};

class BlockEditorItem : public engine::Component {
public:
    int index = 0;
    engine::Ref<engine::SpriteRenderer> blockSprite, invisibleImage;

    int Index() const { return index; }
    engine::SpriteRenderer* BlockSprite() const { return blockSprite.Get(); }
    engine::SpriteRenderer* InvisibleImage() const { return invisibleImage.Get(); }

    // true shows the cover, false the colour (when both sprites exist).
    void SetVisibility(bool setValue);
    // Applies the cover state only; the sprite and index are the caller's to set.
    void SetData(const engine::Sprite&, int, bool isVisible) { SetVisibility(isVisible); }
    void SetSpriteChangeData(const engine::Sprite&, int) {}
};

class GoalBlockEditor : public engine::Component {
public:
    int index = 0;
    engine::Ref<engine::SpriteRenderer> goalSprite;
    engine::Ref<engine::TextMesh> goalText;

    int Index() const { return index; }
    engine::TextMesh* GoalText() const { return goalText.Get(); }

    void UpdateCount(int newCount);
    void SetData(const LockSlotObjective&) {}
};

}  // namespace KelvadoPuzzle
