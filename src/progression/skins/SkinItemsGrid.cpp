/*
 * Rebuilds the collection from scratch: clears the old items, then makes one from the template per
 * skin, places it with CellPosition and hands it its data and selection state. The controller must
 * exist by then, or the grid stays empty.
 */
#include "src/progression/skins/SkinItemsGrid.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/progression/skins/SkinController.h"
#include "src/progression/skins/SkinItem.h"

namespace KelvadoPuzzle {

void SkinItemsGrid::Init() {
    if (!contentParent) return;
    // The old items go at the end of the frame; they are hidden at once so only the new show.
    for (engine::Transform* child : contentParent->children()) {
        child->gameObject().SetActive(false);
        engine::Destroy(child->gameObject());
    }
    SkinController* skins = SkinController::Instance.Get();
    if (!skins || !backgroundItemTemplate) return;
    const auto& list = skins->GetBackgroundSkinDatabase().skins;
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        engine::GameObject& go = engine::Instantiate(backgroundItemTemplate, contentParent.Get());
        engine::Vec2 at = CellPosition(i, count);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&go.transform())) rect->SetAnchoredPosition(at);
        else go.transform().SetLocalPosition({at.x, at.y, 0});
        if (SkinItem* item = go.GetComponent<SkinItem>())
            item->Init(list[std::size_t(i)], skins->SelectedSkinBackgroundId() == list[std::size_t(i)].id);
    }
}

engine::Vec2 SkinItemsGrid::CellPosition(int index, int count) const {
    // Fewer skins than columns narrow the grid so that it stays centred; a short last row starts
    // at the left of the full width. With the default sizes and 6 skins the width is 4 * 240 + 3 *
    // 16 = 1008, so item 5 (row 1, column 1) sits at x = -504 + 120 + 256 = -128 and y = -280 -
    // 600 = -880.
    const int cols = std::max(1, std::min(columns, count));
    const int row = index / std::max(1, columns), col = index % std::max(1, columns);
    const float width = cols * cellSize.x + (cols - 1) * spacing.x;
    return {-width / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x), -cellSize.y / 2 - row * (cellSize.y + spacing.y)};
}

}  // namespace KelvadoPuzzle
