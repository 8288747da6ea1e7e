#pragma once
// "UndoMoves.json" kept equal to the undo log after each move without the main thread waiting
// on the disk or serialising the log. Each Save hands over only the moves added since the last
// one (so its cost does not grow with the log); the App's engine::BackgroundFileWriter keeps
// its own copy of the log, serialises it and replaces the file on its thread, coalescing a
// burst of moves into one write. Nothing reads the file while the game runs; the writer is
// flushed on pause and quit. Without that writer (parts run alone) Save writes at once, as
// JsonManager::SaveUndoMovesToJson.

#include <cstddef>
#include <memory>
#include <vector>

#include "src/puzzle/data/LevelRecords.h"

namespace KelvadoPuzzle {

class UndoMovesFile {
public:
    // The current App's, made on first use; nullptr without an App.
    static UndoMovesFile* Current();

    UndoMovesFile();

    // Makes the file hold `moves`, the whole log as it stands now. The moves handed over before
    // are not copied again: the log must have only grown since, or Truncate said where it shrank.
    void Save(const std::vector<Move>& moves);
    // The log lost its moves from `count` on (an undo, a reset, a reseed). The file itself is
    // rewritten only by the next Save.
    void Truncate(std::size_t count);
    // Returns once the last Save is on disk (or its failure logged).
    void Flush();

private:
    struct Copy;  // the writer's copy of the log and the edits not yet applied to it
    std::shared_ptr<Copy> _copy;
    std::size_t _handed = 0;  // the log's length at the last Save, as the writer will hold it
    std::size_t _kept = 0;    // how many of those moves the log still has
};

}  // namespace KelvadoPuzzle
