#pragma once
// The records of the level editing scene: a lock objective as the level file keeps it
// (`SlotObjective`), the same with the picture the editor shows (`LockSlotObjective`), and one
// cell of an editor box (`GameBlockItem`, a level file's `GameItem` with its picture and
// cover flag). Serialisable like the level records.

#include <vector>

#include "engine/json/Record.h"
#include "engine/world/Sprite.h"

namespace KelvadoPuzzle {

struct SlotObjective {
    int objective = 0;  // colour index
    int count = 0;
};
KELVADO_JSON_RECORD(SlotObjective, JSON_FIELD(objective), JSON_FIELD(count));

struct LockSlotObjective {
    int colorIndex = 0;
    engine::Sprite sprite;  // shown in the editor
    int count = 0;
};
KELVADO_JSON_RECORD(LockSlotObjective, JSON_FIELD(colorIndex), JSON_SKIP(sprite), JSON_FIELD(count));

struct GameBlockItem {
    engine::Sprite sprite;
    bool inVisible = false;  // drawn with the cover
    std::vector<int> items;  // as the level file's cell: colour, then the hidden mark
};
KELVADO_JSON_RECORD(GameBlockItem, JSON_SKIP(sprite), JSON_FIELD(inVisible), JSON_FIELD(items));

}  // namespace KelvadoPuzzle
