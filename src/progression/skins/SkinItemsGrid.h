#pragma once
// The collection's grid of skins: rebuilt from the database on every Init, one item per skin
// in display order, laid out row by row from the top left of `contentParent`.

#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace KelvadoPuzzle {

class SkinItemsGrid : public engine::Component {
public:
    engine::Ref<engine::Transform> contentParent;
    engine::Template backgroundItemTemplate;  // builds one SkinItem
    int columns = 4;
    engine::Vec2 cellSize{240, 560};
    engine::Vec2 spacing{16, 40};

    void Init();
    // Where item i sits under the content, centred on the grid's width.
    engine::Vec2 CellPosition(int index, int count) const;
};

}  // namespace KelvadoPuzzle
