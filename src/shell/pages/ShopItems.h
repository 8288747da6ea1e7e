#pragma once
// The store's items on the shop screens. The store registers an IShopItems on the App when it
// is in the game; until then there is none and the shop screens show that the shop is coming.

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace KelvadoPuzzle {

class IShopItems {
public:
    virtual ~IShopItems() = default;
    // Puts the store's items under `content`, which is empty.
    virtual void FillShop(engine::RectTransform& content) = 0;
};

// Shows the coming-soon notice while there is no store, else fills an empty `content` with
// the store's items. Asked on every show: the store may register after the screens are built.
void ShowShopContent(engine::GameObject* comingSoon, engine::RectTransform* content);

}  // namespace KelvadoPuzzle
