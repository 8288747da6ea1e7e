#pragma once
// The undo log of the running level: every transfer is recorded as a Move (oldest first) and
// mirrored to "UndoMoves.json" off the main thread (UndoMovesFile); the undo booster takes the
// newest one back on the board.

#include <vector>

#include "engine/core/Event.h"
#include "src/puzzle/data/LevelRecords.h"

namespace engine {
class App;
}

namespace KelvadoPuzzle {

class BlockController;

// A move as recorded right after the colour data moved (the receiver before any clear).
Move MakeMove(const BlockController& first, const BlockController& second, int transferBlocks, int colorIndex);

class UndoManager {
public:
    static inline std::vector<Move> _moves;
    static inline engine::Event<> OnMoveChange;

    static int MoveCount() { return static_cast<int>(_moves.size()); }
    static void AddMoveToList(const BlockController& first, const BlockController& second, int transferBlocks,
                              int colorIndex);
    static void MoveToJson();
    // Reverses the newest move; the number of moves left (0 when there was nothing to undo).
    static int UndoLastMove();
    static void UpdateMoves(const std::vector<Move>& moves);
    static void ResetUndoActions();
    // True while a box of the newest move still has blocks flying or matches resolving: an undo
    // then would stack blocks on a run that is about to be cleared.
    static bool IsNewestMoveBusy();

    // Registers the log as the app's undo seam, so the board records transfers and empties it.
    static void Install(engine::App& app);
};

// Reverses one move on the current board.
void UndoNewMove(const Move& move);
// On the box that received the move (its NumberOfColorsToTransfer set): the top blocks fly back
// into targetBlock and their colours move back at once.
void StartUndoBlock(BlockController& receiver, BlockController& targetBlock);
// Puts `count` new blocks of one colour on top of the box, on the next cells.
void CreateStack(BlockController& box, int colorIndex, int count = 3);

}  // namespace KelvadoPuzzle
