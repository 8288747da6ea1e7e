#pragma once
// The limits a level record must keep to be built. A level file is outside input: a damaged or
// hand-edited one may parse and still describe no level (no boxes) or one that takes minutes
// and gigabytes to build (tens of thousands of cells or boxes), or carry counts whose sums leave
// the 32-bit range. Such a record is treated like an unreadable file.
//
// The limits leave wide headroom over what the authored levels use (at most 10 boxes of 5
// cells, objective counts of 3, one undo seed, 8 colours) while keeping a level quick to build.

#include <optional>
#include <string_view>

#include "engine/core/Result.h"
#include "src/puzzle/data/LevelRecords.h"

namespace KelvadoPuzzle {

struct LevelBounds {
    static constexpr int kMaxBoxes = 64;              // slots of a level; a level needs at least one
    static constexpr int kMaxBoxCells = 64;           // cells of a box (its block limit) and its drawn size
    static constexpr int kMaxCellEntries = 8;         // entries of one cell's items list
    static constexpr int kMaxObjectives = 64;         // entries of the level's or a box's objective list
    static constexpr int kMaxObjectiveCount = 10000;  // blocks one objective asks for
    static constexpr int kMaxUndoMoves = 64;          // moves of a level's undo seed
    // Colour indices when the palette is not known (no palette asset): the palette's size
    // otherwise. A cell's colour -1 means "no block".
    static constexpr int kMaxColours = 64;
};

// The colours of palette 0, the palette the board draws with, in the text of the palette asset
// ({"colorPalettes":[{"paletteID":0,"colorDataList":[...]}]}); nothing when the text is not
// such an asset.
std::optional<int> PaletteColours(std::string_view paletteAsset);

// Ok when `level` keeps every limit above, with colours in 0..paletteColours-1; otherwise an
// error naming the first member out of bounds, e.g. "box 3 holds 20000 cells (at most 64)".
engine::Status CheckLevelBounds(const AllItems& level, int paletteColours = LevelBounds::kMaxColours);

}  // namespace KelvadoPuzzle
