#pragma once
// The lock of a box: a cover, a padlock and a column of goal boxes, one per objective (clear a
// number of blocks of a colour anywhere on the board). When every objective is met the box is
// playable at once; it opens visibly, and the lock goal counts down, when the last tick ends.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "src/puzzle/rules/TotalObjective.h"

namespace KelvadoPuzzle {

class BlockData;
class GoalBox;

class BlockLockController : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> lockBox;
    engine::Ref<engine::SpriteRenderer> lockSprite;
    engine::Ref<engine::Transform> goalBoxContainer;
    engine::Template goalBoxTemplate;
    engine::Ref<engine::ParticleSystem> lockParticle, boxPartsParticles, dustParticle;
    engine::Ref<engine::Transform> batch1, batch2, batch3, batch4;
    std::vector<engine::Ref<GoalBox>> goalBoxes;

    int Index() const { return index; }
    void SetIndex(int value) { index = value; }
    // Whether UnlockSlot ran for this box (the box opens once per level).
    bool IsOpened() const { return _opened; }

    void SetLockedObjectives(const std::vector<TotalObjective>& objList);
    void OnColorMatched(BlockData& blockData, int colorIndex, int matchCount);
    static bool AllObjectivesCleared(const std::vector<TotalObjective>& objectives);
    void UnlockSlot();
    void UpdateLockedObjectives(const std::vector<TotalObjective>& objectives);
    void SetLockBoxSize(engine::Vec2 newSize);
    void SpreadLockParticles(engine::Transform* parent);
    void UpdateDustParticleShape(float height);

private:
    int index = 0;
    bool _opened = false;
};

}  // namespace KelvadoPuzzle
