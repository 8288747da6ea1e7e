/*
 * Shows a box's objectives as a column of goal boxes, counts them down as colours are matched, and
 * opens the box once the last is met. SetLockedObjectives builds the column from the objective
 * list, and OnColorMatched and UpdateLockedObjectives pair objective i with goalBoxes[i]. The
 * counts themselves live in BlockData; the goal boxes only show them. BlockData is unlocked inside
 * OnColorMatched, while the visible opening in UnlockSlot waits for the countdown callbacks, which
 * use _opened to open the box once per set of objectives.
 */
#include "src/puzzle/board/BlockLockController.h"

#include <algorithm>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/util/Random.h"
#include "src/puzzle/board/BlockData.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/GoalBox.h"
#include "src/puzzle/level/BoardSound.h"

namespace KelvadoPuzzle {
void BlockLockController::SetLockedObjectives(const std::vector<TotalObjective>& objList) {
    if (goalBoxContainer) {
        for (engine::Transform* child : goalBoxContainer->children()) engine::Destroy(child->gameObject());
    }
    goalBoxes.clear();
    // Reset before the early return below, so a box that shows no column can still open for its
    // new objectives.
    _opened = false;
    if (!goalBoxContainer || !goalBoxTemplate) return;
    for (std::size_t i = 0; i < objList.size(); ++i) {
        engine::GameObject& go = engine::Instantiate(goalBoxTemplate, goalBoxContainer.Get());
        go.transform().SetLocalPosition({0, static_cast<float>(i), 0});
        GoalBox* box = go.GetComponent<GoalBox>();
        if (!box) continue;
        box->SetData(objList[i]);
        goalBoxes.emplace_back(box);
    }
}

bool BlockLockController::AllObjectivesCleared(const std::vector<TotalObjective>& objectives) {
    // An empty list counts as cleared, since all_of is true when there is nothing to test.
    return std::all_of(objectives.begin(), objectives.end(), [](const TotalObjective& o) { return o.count <= 0; });
}

void BlockLockController::OnColorMatched(BlockData& blockData, int colorIndex, int matchCount) {
    // Counts this call's goal boxes still ticking down to 0, shared because the callbacks can
    // outlive the call. With two objectives of 3 in one colour and a match of 3, pending reaches
    // 2: the first tick to end leaves 1 and returns, the second leaves 0 and opens the box.
    auto pending = std::make_shared<int>(0);
    engine::Ref<BlockLockController> self(this);
    engine::Ref<BlockData> data(&blockData);
    auto& objectives = blockData.MutableLockedObjectives();
    for (std::size_t i = 0; i < objectives.size(); ++i) {
        TotalObjective& objective = objectives[i];
        if (objective.objective != colorIndex || objective.count <= 0) continue;
        // Clamped, so a match of 3 against 2 left gives 0 and not -1.
        objective.count = std::max(0, objective.count - matchCount);
        GoalBox* goal = i < goalBoxes.size() ? goalBoxes[i].Get() : nullptr;
        if (objective.count > 0) {
            if (goal) goal->UpdateCount(objective.count, {});
            continue;
        }
        if (AllObjectivesCleared(objectives)) blockData.SetLocked(false);
        ++*pending;
        auto onChecked = [self, data, pending] {
            --*pending;
            if (*pending != 0 || !self || !data || self->_opened) return;
            // pending covers this call alone. Objectives of other colours, and later ones in the
            // loop when a callback runs at once, can still be open here.
            if (!AllObjectivesCleared(data->LockedObjectives())) return;
            // Once per box: two ticks ending together (or a second resolution) must not open it twice.
            self->_opened = true;
            GameManager::SetLockScore(GameManager::LockScore() - 1);
            self->UnlockSlot();
        };
        if (goal) goal->UpdateCount(0, onChecked);
        else onChecked();
    }
}

void BlockLockController::UnlockSlot() {
    if (lockBox) lockBox->gameObject().SetActive(false);
    if (lockSprite) lockSprite->gameObject().SetActive(false);
    if (goalBoxContainer) goalBoxContainer->gameObject().SetActive(false);
    BoardSound::Play("unlocked");
    for (auto* system : {lockParticle.Get(), boxPartsParticles.Get(), dustParticle.Get()})
        if (system) system->Play();
}

void BlockLockController::UpdateLockedObjectives(const std::vector<TotalObjective>& objectives) {
    for (std::size_t i = 0; i < goalBoxes.size() && i < objectives.size(); ++i) {
        GoalBox* goal = goalBoxes[i].Get();
        // A cleared objective keeps its look, and one already showing the right colour is not
        // recoloured again.
        if (goal && objectives[i].objective != goal->Index() && objectives[i].count > 0)
            goal->UpdateRecolorObjective(objectives[i].objective);
    }
}

void BlockLockController::SetLockBoxSize(engine::Vec2 newSize) {
    // Comes first because SpreadLockParticles, called below, reads the height back from lockBox.
    if (lockBox) lockBox->SetSize(newSize);
    // The padlock sits at the top of the plate and the objective chips rise from its bottom
    // (one unit apart), so neither covers the other on a tall box.
    const float half = newSize.y * 0.5f;
    // A height of 4 gives half = 2, so the padlock goes to 1.4 and the goal column starts at -1.4.
    // At height 1 the limits take over, 0.2 and -0.8, which keeps the two a unit apart.
    if (lockSprite) {
        engine::Transform& padlock = lockSprite->transform();
        engine::Vec3 p = padlock.localPosition();
        padlock.SetLocalPosition({p.x, std::max(0.2f, half - 0.6f), p.z});
    }
    if (goalBoxContainer) {
        engine::Vec3 p = goalBoxContainer->localPosition();
        goalBoxContainer->SetLocalPosition({p.x, std::min(-0.8f, -half + 0.6f), p.z});
    }
    for (auto* batch : {batch1.Get(), batch2.Get(), batch3.Get(), batch4.Get()}) SpreadLockParticles(batch);
    UpdateDustParticleShape(newSize.y);
}

void BlockLockController::SpreadLockParticles(engine::Transform* parent) {
    if (!parent || !lockBox) return;
    float h = lockBox->size().y;
    std::vector<engine::Transform*> children = parent->children();
    engine::GameRandom().Shuffle(children);
    int n = static_cast<int>(children.size());
    // Dividing by n + 1 leaves a gap at both ends and stays valid with no children. Height 4 and 3
    // children give c = 1 and y = -1, 0 and 1; the shuffle varies which child gets which height.
    float c = h / static_cast<float>(n + 1);
    for (int i = 0; i < n; ++i) {
        engine::Vec3 p = children[static_cast<std::size_t>(i)]->localPosition();
        p.y = c - h / 2 + c * static_cast<float>(i);
        children[static_cast<std::size_t>(i)]->SetLocalPosition(p);
    }
}

void BlockLockController::UpdateDustParticleShape(float height) {
    if (!dustParticle) return;
    dustParticle->shape.type = engine::ParticleShapeType::Box;
    dustParticle->shape.scale.z = height - 1;
}

}  // namespace KelvadoPuzzle
