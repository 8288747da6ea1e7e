/*
 * Walks a level record from the outside in and stops at the first value out of bounds, whose
 * description CheckLevelBounds returns as an error. Each check yields an empty Problem on success
 * or the finished message, so the `if (Problem p = ...) return p;` chains hand the first failure
 * straight up. A list's length is tested before its entries are visited, so an oversized list is
 * refused without being walked. PaletteColours stands apart: it reads from the palette asset a
 * colour count that can serve as the limit for colour indices.
 */
#include "src/puzzle/data/LevelBounds.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Value.h"

namespace KelvadoPuzzle {
namespace {

using Problem = std::optional<std::string>;
using B = LevelBounds;

std::string Number(long long n) { return std::to_string(n); }

// Both ends are inclusive: with 0..64 a size of 64 passes, while 65 gives "box 3: size 65 is
// outside 0..64".
Problem OutsideRange(const std::string& what, long long value, long long low, long long high) {
    if (value >= low && value <= high) return std::nullopt;
    return what + " " + Number(value) + " is outside " + Number(low) + ".." + Number(high);
}

// `limit` must not be negative: cast to the unsigned size type, it would become a huge number and
// let every count through.
Problem TooMany(const std::string& what, std::size_t count, int limit, const std::string& noun) {
    if (count <= static_cast<std::size_t>(limit)) return std::nullopt;
    return what + " " + std::to_string(count) + " " + noun + " (at most " + Number(limit) + ")";
}

// The upper end is exclusive, so 8 colours allow 0..7. -1 is refused as well, so a caller for
// which it means "no block" has to sort that case out first. `where` must bring its own separator,
// as in "box 3, cell 2: ".
Problem OutsidePalette(const std::string& where, int colour, int paletteColours) {
    if (colour >= 0 && colour < paletteColours) return std::nullopt;
    return where + "colour " + Number(colour) + " is outside the palette of " + Number(paletteColours) + " colours";
}

// `where` names the list's owner: "the level" or "box 3".
Problem CheckObjectives(const std::string& where, const std::vector<TotalObjective>& list, int paletteColours) {
    if (Problem p = TooMany(where + " has", list.size(), B::kMaxObjectives, "objectives")) return p;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = where + ", objective " + std::to_string(i) + ": ";
        if (Problem p = OutsidePalette(at, list[i].objective, paletteColours)) return p;
        // Zero is accepted. With at most 64 entries of at most 10000 each, the sum of one list
        // cannot pass 640000.
        if (Problem p = OutsideRange(at + "count", list[i].count, 0, B::kMaxObjectiveCount)) return p;
    }
    return std::nullopt;
}

Problem CheckCell(const std::string& where, const GameItem& cell, int paletteColours) {
    if (Problem p = TooMany(where + " has", cell.items.size(), B::kMaxCellEntries, "entries")) return p;
    // An empty list or a colour of -1 ends the check here, as the palette test would refuse it.
    // Any other negative colour counts as a block and is refused below.
    if (!cell.HasBlock()) return std::nullopt;
    return OutsidePalette(where + ": ", cell.ColorIndex(), paletteColours);
}

Problem CheckBox(std::size_t index, const Slot& slot, int paletteColours) {
    std::string where = "box " + std::to_string(index);
    if (Problem p = TooMany(where + " holds", slot.gameItems.size(), B::kMaxBoxCells, "cells")) return p;
    // The drawn size is a number of its own in the record and need not match the cell count, so it
    // gets its own check.
    if (Problem p = OutsideRange(where + ": size", slot.size, 0, B::kMaxBoxCells)) return p;
    for (std::size_t c = 0; c < slot.gameItems.size(); ++c) {
        std::string cell = where + ", cell " + std::to_string(c);
        if (Problem p = CheckCell(cell, slot.gameItems[c], paletteColours)) return p;
    }
    return CheckObjectives(where, slot.slotObjectives, paletteColours);
}

Problem CheckSnapshot(const std::string& where, const MovesBlock& box) {
    if (Problem p = TooMany(where + " holds", box.BlockColorsIndex.size(), B::kMaxBoxCells, "blocks")) return p;
    return OutsideRange(where + ": top layers", box.NumberOfTopLayers, 0, B::kMaxBoxCells);
}

// The undo seed: taking a move back may create `_transferBlocks` blocks of `_colorIndex`.
Problem CheckUndoMoves(const std::vector<Move>& moves, int paletteColours) {
    if (Problem p = TooMany("the undo seed has", moves.size(), B::kMaxUndoMoves, "moves")) return p;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        std::string where = "undo move " + std::to_string(i);
        if (Problem p = OutsideRange(where + ": transfer", moves[i]._transferBlocks, 0, B::kMaxBoxCells)) return p;
        if (Problem p = OutsidePalette(where + ": ", moves[i]._colorIndex, paletteColours)) return p;
        if (Problem p = CheckSnapshot(where + ", first box", moves[i]._firstBlock)) return p;
        if (Problem p = CheckSnapshot(where + ", second box", moves[i]._secondBlock)) return p;
    }
    return std::nullopt;
}

Problem FirstProblem(const AllItems& level, int paletteColours) {
    const std::vector<Slot>& boxes = level.slots.slots;
    // Needs its own test, because the limit on the number of boxes is only an upper one and an
    // empty list would pass it.
    if (boxes.empty()) return "the level has no boxes";
    if (Problem p = TooMany("the level has", boxes.size(), B::kMaxBoxes, "boxes")) return p;
    const auto& objectives = level.levelMeta.levelConditions.totalObjectives;
    if (Problem p = CheckObjectives("the level", objectives, paletteColours)) return p;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (Problem p = CheckBox(i, boxes[i], paletteColours)) return p;
    }
    return CheckUndoMoves(level.undoMoves, paletteColours);
}

}  // namespace

std::optional<int> PaletteColours(std::string_view paletteAsset) {
    auto document = engine::json::ParseValue(paletteAsset);
    // Two layers are unwrapped: the outcome of parsing and the value inside it. Either may be
    // empty, and both must be tested before `**document` is read.
    if (!document || !*document) return std::nullopt;
    const engine::json::Value* palettes = engine::json::FindMember(**document, "colorPalettes");
    if (!palettes || !palettes->is_array()) return std::nullopt;
    for (const engine::json::Value& palette : *palettes) {
        const engine::json::Value* id = engine::json::FindMember(palette, "paletteID");
        const engine::json::Value* colours = engine::json::FindMember(palette, "colorDataList");
        // An entry with ID 0 but no colour array is passed over and the search goes on. An empty
        // array does count and gives 0, with which CheckLevelBounds refuses every colour.
        if (id && *id == 0 && colours && colours->is_array()) return static_cast<int>(colours->size());
    }
    return std::nullopt;
}

engine::Status CheckLevelBounds(const AllItems& level, int paletteColours) {
    if (Problem p = FirstProblem(level, paletteColours)) return engine::Error(std::move(*p));
    return engine::Ok();
}

}  // namespace KelvadoPuzzle
