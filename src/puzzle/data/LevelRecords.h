#pragma once
// The level file format: one authored level (`AllItems`) with its goals, boxes and cells, and
// the undo-log records `Move`/`MovesBlock`. These are the texts of "JsonFiles/AllLevels",
// "CurrentLevel.json", "RestartLevel.json" and "UndoMoves.json", read and written with the
// plain JSON profile (exact member names, absent members keep the defaults below).

#include <vector>

#include "engine/json/Record.h"
#include "engine/json/Value.h"
#include "src/puzzle/rules/TotalObjective.h"

namespace KelvadoPuzzle {

inline constexpr int kHiddenBlockMark = -2;

struct Position {
    float x = 0, y = 0, z = 0;
};

struct Rotation {
    float x = 0, y = 0, z = 0;
};

// One cell: items[0] is the block's colour (-1 or an empty list: no block); items[1] == -2
// covers the block until it is revealed. Further entries are ignored.
struct GameItem {
    std::vector<int> items;

    int ColorIndex() const { return items.empty() ? -1 : items[0]; }
    bool HasBlock() const { return ColorIndex() != -1; }
    bool IsHidden() const { return items.size() >= 2 && items[1] == kHiddenBlockMark; }
};

struct Slot {
    int type = 0;   // not used by the game
    int index = 0;  // not used: the box index is the slot's position in the list
    int size = 0;   // drawn height in cells
    std::vector<GameItem> gameItems;  // bottom cell first; their number is the capacity
    std::vector<TotalObjective> slotObjectives;  // not empty: the box starts locked
    Position position;  // box centre relative to the board root
    Rotation rotation;  // not used by the game
};

struct SlotsWrapper {
    std::vector<Slot> slots;
};

struct LevelConditions {
    int totalTime = -1;   // not used: there is no time limit
    int totalMoves = 0;   // move budget; 0 = no limit
    std::vector<TotalObjective> totalObjectives;  // blocks per colour (entries of one colour add up)
};

struct LevelMeta {
    int difficulty = 0;  // not used by the game
    LevelConditions levelConditions;
    std::vector<engine::json::Value> obstacleObjectives;  // declared, never written or read
};

// Snapshot of a box in the undo log.
struct MovesBlock {
    int NumberOfTopLayers = 0;
    std::vector<int> BlockColorsIndex;  // bottom first
    int Index = 0;
};

// One transfer in the undo log: both boxes as they were right after the colour data moved
// (the receiver before any clear). The links to the live boxes belong to the undo manager.
struct Move {
    MovesBlock _firstBlock;
    MovesBlock _secondBlock;
    int _transferBlocks = 0;
    int _colorIndex = 0;
};

struct AllItems {
    int levelIndex = 0;  // 1-based; the key by which records are found
    LevelMeta levelMeta;
    SlotsWrapper slots;
    std::vector<Move> undoMoves;  // when not empty, the undo log of the built level
};

KELVADO_JSON_RECORD(TotalObjective, JSON_FIELD(objective), JSON_FIELD(count));
KELVADO_JSON_RECORD(Position, JSON_FIELD(x), JSON_FIELD(y), JSON_FIELD(z));
KELVADO_JSON_RECORD(Rotation, JSON_FIELD(x), JSON_FIELD(y), JSON_FIELD(z));
KELVADO_JSON_RECORD(GameItem, JSON_FIELD(items));
KELVADO_JSON_RECORD(Slot, JSON_FIELD(type), JSON_FIELD(index), JSON_FIELD(size), JSON_FIELD(gameItems),
                    JSON_FIELD(slotObjectives), JSON_FIELD(position), JSON_FIELD(rotation));
KELVADO_JSON_RECORD(SlotsWrapper, JSON_FIELD(slots));
KELVADO_JSON_RECORD(LevelConditions, JSON_FIELD(totalTime), JSON_FIELD(totalMoves), JSON_FIELD(totalObjectives));
KELVADO_JSON_RECORD(LevelMeta, JSON_FIELD(difficulty), JSON_FIELD(levelConditions), JSON_SKIP(obstacleObjectives));
KELVADO_JSON_RECORD(MovesBlock, JSON_FIELD(NumberOfTopLayers), JSON_FIELD(BlockColorsIndex), JSON_FIELD(Index));
KELVADO_JSON_RECORD(Move, JSON_FIELD(_firstBlock), JSON_FIELD(_secondBlock), JSON_FIELD(_transferBlocks),
                    JSON_FIELD(_colorIndex));
KELVADO_JSON_RECORD(AllItems, JSON_FIELD(levelIndex), JSON_FIELD(levelMeta), JSON_FIELD(slots), JSON_FIELD(undoMoves));

}  // namespace KelvadoPuzzle
