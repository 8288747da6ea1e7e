#include "src/presentation/BlockSortManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/world/Renderer2D.h"
#include "engine/world/SpriteRenderer.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/GameManager.h"

namespace KelvadoPuzzle {
namespace {

void SetBoxOrder(BlockController& box, int order) {
    if (auto* sprite = box.BoxSprite()) sprite->SetSortingOrder(order);
    // A locked box's plate sorts as a group of its own; it goes with the box.
    if (BlockLockController* lock = box.LockContainer())
        if (auto* group = lock->gameObject().GetComponent<engine::SortingGroup>()) group->SetSortingOrder(order);
    // Every sprite of a block goes with it: its colour, highlight, symbol and hidden cover.
    for (int i = 0; i < box.totalStackChild(); ++i) {
        if (BlockStackController* block = box.BlockAt(i))
            for (auto* sprite : block->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
                sprite->SetSortingOrder(order);
    }
}

bool ShuffleCannotChange(const BlockData& data) {
    int n = data.NumberOfTotalBlocks();
    return n == 0 || n == 1 || data.IsLocked() || (n == 2 && data.NumberOfTopColorLayers() == 2);
}

}  // namespace

void BlockSortManager::ChangeBlockSortOrder() {
    auto& list = GameManager::BlockSortOrderList;
    for (auto& box : GameManager::BlockControllers) {
        if (!box || !ShuffleCannotChange(box->Data())) continue;
        SetBoxOrder(*box, -1);
        if (std::find(list.begin(), list.end(), box) == list.end()) list.push_back(box);
    }
}

void BlockSortManager::ResetBlockSortOrder() {
    for (auto& box : GameManager::BlockSortOrderList)
        if (box) SetBoxOrder(*box, 0);
    GameManager::BlockSortOrderList.clear();
}

}  // namespace KelvadoPuzzle
