/*
 * Keeps the editing scene's boxes, locks and goals in step with the values an authoring tool sets.
 * Resizing a box carries through to its collider and to the lock box on its child. Optional parts
 * are checked before use, so a partly wired object is left alone or updated only where it can be.
 */
#include "src/puzzle/editor/EditorComponents.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/world/BoxCollider2D.h"

namespace KelvadoPuzzle {

void BlockLockEditor::SetLockBoxSize(engine::Vec2 newSize) {
    if (!lockBox) return;
    lockBox->SetDrawMode(engine::SpriteDrawMode::Sliced);
    lockBox->SetSize(newSize);
}

void BlockLockEditor::RemoveGoal(int index) {
    if (!goalBoxContainer) {
        engine::Log::Warning("goalBoxContainer is missing!");
        return;
    }
    // With three goals, indexes 0 to 2 pass, while -1 and 3 are logged and refused.
    const int count = goalBoxContainer->childCount();
    if (index < 0 || index >= count) {
        engine::Log::Warning("Invalid index {0}. Total goals: {1}", index, count);
        return;
    }
    if (goalBoxContainer->childCount() == 0) gameObject().SetActive(false);
}

void BlockLockEditor::RearrangeLockedBlocks() {
    if (!goalBoxContainer) {
        engine::Log::Warning("goalBoxContainer is missing!");
        return;
    }
    // Each position is written whole, so x and z return to 0. With a spacing of 1, three goals
    // land at y 0, 1 and 2.
    for (int i = 0; i < goalBoxContainer->childCount(); ++i)
        goalBoxContainer->GetChild(i)->SetLocalPosition({0, verticalSpacing * static_cast<float>(i), 0});
}

void BlockBoxEditor::UpdateBoxHeight(float blockYoffset, float defaultHeight) {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    // Read before the resize: the old width is kept and the old height is needed for the shift
    // below.
    const engine::Vec2 before = sprite->size();
    // The first cell is covered by defaultHeight and each further one adds blockYoffset: 5 cells
    // with offset 1 and default 1.5 give 4 * 1 + 1.5 = 5.5.
    const float height = static_cast<float>(size - 1) * blockYoffset + defaultHeight;
    sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
    sprite->SetSize({before.x, height});
    engine::Vec3 at = transform().localPosition();
    // A centred sprite grows both ways, so the centre moves by half the change. Going from 3.5 to
    // 5.5 lifts it by 1, and the bottom edge stays 1.75 below the old centre.
    transform().SetLocalPosition({at.x, at.y + (height - before.y) / 2, at.z});
    if (auto* collider = GetComponent<engine::BoxCollider2D>()) {
        // The collider is inset by 0.125 on each side, while the lock below gets the full sprite
        // size.
        collider->SetSize({before.x - 0.25f, height - 0.25f});
        collider->SetOffset({0, 0});
    }
    if (engine::Transform* lock = transform().Find(BlockLockEditor::ObjectName))
        if (auto* editor = lock->gameObject().GetComponent<BlockLockEditor>()) editor->SetLockBoxSize(sprite->size());
}

void BlockEditorItem::SetVisibility(bool setValue) {
    // Both sprites are required, otherwise neither changes. Only alpha is swapped, so each sprite
    // keeps its colour.
    if (!blockSprite || !invisibleImage) return;
    invisibleImage->SetColor(invisibleImage->color().WithAlpha(setValue ? 1.0f : 0.0f));
    blockSprite->SetColor(blockSprite->color().WithAlpha(setValue ? 0.0f : 1.0f));
}

void GoalBlockEditor::UpdateCount(int newCount) {
    if (goalText) goalText->SetText(std::to_string(newCount));
}

}  // namespace KelvadoPuzzle
