/*
 * Looks up the store on each call and switches between the notice and its items.
 */
#include "src/shell/pages/ShopItems.h"

#include "engine/core/App.h"

namespace KelvadoPuzzle {

void ShowShopContent(engine::GameObject* comingSoon, engine::RectTransform* content) {
    IShopItems* items = engine::UseService<IShopItems>(engine::WhenMissing::Ignore);
    if (comingSoon) comingSoon->SetActive(items == nullptr);
    // Content that already has children is kept, so repeated shows do not duplicate items.
    if (items && content && content->childCount() == 0) items->FillShop(*content);
}

}  // namespace KelvadoPuzzle
