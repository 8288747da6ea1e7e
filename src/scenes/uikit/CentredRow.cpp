/*
 * Each frame, spaces the active items evenly along x about their anchor point and leaves their y
 * alone.
 */
#include "src/scenes/uikit/CentredRow.h"

#include "engine/core/GameObject.h"

namespace KelvadoPuzzle {

void CentredRow::LateUpdate() {
    std::vector<engine::RectTransform*> shown;
    for (auto& item : items)
        if (item && item->gameObject().activeSelf()) shown.push_back(item.Get());
    if (shown.empty()) return;
    // Three shown items at pitch 260 land on -260, 0 and 260; a single one sits at 0.
    const float first = -pitch * static_cast<float>(shown.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        engine::Vec2 at = shown[i]->anchoredPosition();
        const float x = first + pitch * static_cast<float>(i);
        if (at.x != x) shown[i]->SetAnchoredPosition({x, at.y});
    }
}

}  // namespace KelvadoPuzzle
