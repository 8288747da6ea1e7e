#pragma once
// The board's calls into the undo log of the running level: emptied when a level starts,
// seeded from a saved level record, and told of every transfer. The undo log registers it.

#include <vector>

#include "src/puzzle/data/LevelRecords.h"

namespace KelvadoPuzzle {

class BlockController;

class IUndoLog {
public:
    virtual ~IUndoLog() = default;
    virtual void Reset() = 0;                                   // UndoManager.ResetUndoActions
    virtual void UpdateMoves(const std::vector<Move>& moves) = 0;  // UndoManager.UpdateMoves
    // UndoManager.AddMoveToList, right after the colours moved.
    virtual void AddMove(BlockController& source, BlockController& target, int transferBlocks, int colorIndex) = 0;
};

}  // namespace KelvadoPuzzle
