/*
 * Packs a board into a short byte string that compares equal for boards differing only in box
 * order, and unpacks it again. The constructor fixes the layout from the start board: slots sorted
 * by capacity, the byte offset of each slot, and the distinct lock colour lists. Encode packs a
 * whole board, while EncodeChange copies a parent's bytes and rewrites just the boxes that
 * changed; both leave every capacity group sorted by record. Decode reverses this and works out
 * scores and colour counts by comparing what is left with the start totals. A board should pass
 * Unsupported first, because the packing code does not check ranges itself.
 */
#include "tools/levels/core/SearchState.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <numeric>

#include "src/puzzle/rules/BlockColorRules.h"

namespace KelvadoLevels {
namespace {

using KelvadoPuzzle::BoxState;

// Leaves the counts out, because two locks are of one kind when their colours match in order; the
// counts change during play and are stored in each record.
std::vector<int> ObjectiveColors(const BoxState& box) {
    std::vector<int> colors;
    for (const auto& objective : box.lockedObjectives) colors.push_back(objective.objective);
    return colors;
}

int CountBlocks(const BoardState& board) {
    int blocks = 0;
    for (const auto& box : board.boxes) blocks += box.NumberOfTotalBlocks();
    return blocks;
}

int CountLocked(const BoardState& board) {
    return static_cast<int>(std::count_if(board.boxes.begin(), board.boxes.end(), [](const BoxState& b) { return b.isLocked; }));
}

// A record of one to eight bytes as a number in the same order (the bytes after it, up to
// eight, must be readable: see kSlack).
std::uint64_t ShortKey(const std::uint8_t* record, std::size_t size) {
    // Loads eight bytes whatever the size, then swaps them on little-endian machines so that the
    // first byte weighs most, as in memcmp. The shift drops the bytes after the record: with size
    // 3 it is 40, leaving the first three bytes. Size 0 would shift by 64, which is undefined, so
    // the caller excludes it.
    std::uint64_t word;
    std::memcpy(&word, record, 8);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word >> (64 - 8 * size);
}

// The order of records (any fixed order would do, as long as every board uses it).
int CompareRecords(const std::uint8_t* x, const std::uint8_t* y, std::size_t size) {
    if (size >= 1 && size <= 8) {
        std::uint64_t a = ShortKey(x, size);
        std::uint64_t b = ShortKey(y, size);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Also takes size 0 (capacity 0 on a board without locks), where memcmp returns 0 and all
    // records count as equal.
    return std::memcmp(x, y, size);
}

}  // namespace

StateCodec::StateCodec(const BoardState& start) : _slotBoard(start) {
    // Slots hold the boxes by capacity; within a capacity the records decide.
    std::stable_sort(_slotBoard.boxes.begin(), _slotBoard.boxes.end(),
                     [](const BoxState& x, const BoxState& y) { return x.blockLimit < y.blockLimit; });
    std::size_t longestLock = 0;
    // LockKind searches the list while it is being filled, so each distinct colour list is added
    // once and its position becomes the kind number.
    for (const auto& box : _slotBoard.boxes) {
        if (!box.isLocked || LockKind(box) >= 0) continue;
        _lockKinds.push_back(ObjectiveColors(box));
        longestLock = std::max(longestLock, box.lockedObjectives.size());
    }
    // Every record reserves room for the longest lock, so records of one capacity have equal
    // length and can trade places. Without locked boxes no lock bytes are spent at all.
    _lockBytes = _lockKinds.empty() ? 0 : 1 + longestLock;
    int n = static_cast<int>(_slotBoard.boxes.size());
    for (int slot = 0; slot < n; ++slot) {
        BoxState& box = _slotBoard.boxes[static_cast<std::size_t>(slot)];
        box.index = slot;
        if (!box.isLocked) box.lockedObjectives.clear();  // never read by the rules
        _slotCapacity.push_back(box.blockLimit);
        // Capacities 4, 4, 6 without locks give offsets 0, 4, 8 and a code size of 14, with group
        // begins 0, 0, 2 and group ends 2, 2, 3.
        _slotOffset.push_back(_codeSize);
        _codeSize += _lockBytes + static_cast<std::size_t>(box.blockLimit);
        bool sameAsPrevious = slot > 0 && _slotCapacity[static_cast<std::size_t>(slot - 1)] == box.blockLimit;
        _groupBegin.push_back(sameAsPrevious ? _groupBegin.back() : slot);
    }
    _codeSize = std::max<std::size_t>(_codeSize, 1);  // a board without cells still packs into a byte
    // Filled from the back, since a slot takes its end from the slot after it unless the capacity
    // changes there; the last slot keeps n.
    _groupEnd.assign(static_cast<std::size_t>(n), n);
    for (int slot = n - 2; slot >= 0; --slot) {
        bool lastOfGroup = _slotCapacity[static_cast<std::size_t>(slot + 1)] != _slotCapacity[static_cast<std::size_t>(slot)];
        _groupEnd[static_cast<std::size_t>(slot)] = lastOfGroup ? slot + 1 : _groupEnd[static_cast<std::size_t>(slot + 1)];
    }
    _startBlocks = CountBlocks(start);
    _startLocked = CountLocked(start);
    // Indexed by colour + 1, the same value a cell byte holds, so Decode can look up a cell
    // without converting it. Entry 0 stands for an empty cell and stays -1.
    _listedIndex.assign(kMaxColor + 2, -1);
    for (std::size_t i = 0; i < start.colorIndexWithCount.size(); ++i) {
        int color = start.colorIndexWithCount[i].objective;
        if (color >= 0 && color <= kMaxColor) _listedIndex[static_cast<std::size_t>(color + 1)] = static_cast<int>(i);
    }
    _startColorBlocks.assign(start.colorIndexWithCount.size(), 0);
    for (const auto& box : start.boxes) {
        for (int color : box.blockColorsIndex) {
            int listed = _listedIndex[static_cast<std::size_t>(color + 1)];
            if (listed >= 0) _startColorBlocks[static_cast<std::size_t>(listed)] += 1;
        }
    }
}

std::string StateCodec::Unsupported(const BoardState& board) {
    // Keeps kind + 1 within one byte, as there can be no more kinds than boxes.
    if (board.boxes.size() > 250) return "more than 250 boxes";
    for (const auto& box : board.boxes) {
        if (box.blockLimit < 0 || box.blockLimit > kMaxCapacity) return "box capacity outside 0.." + std::to_string(kMaxCapacity);
        // WriteRecord writes one byte per block without a bound, so an overfull box would spill
        // into the next record.
        if (box.NumberOfTotalBlocks() > box.blockLimit) return "a box holds more blocks than its capacity";
        // Together with the capacity limit this bounds a record at 1 + 250 + 250 = 501 bytes,
        // which fits the 506-byte buffer in MoveRecord.
        if (box.lockedObjectives.size() > 250) return "more than 250 lock objectives on a box";
        for (int color : box.blockColorsIndex) {
            if (color < 0 || color > kMaxColor) return "colour index outside 0.." + std::to_string(kMaxColor);
        }
        for (const auto& objective : box.lockedObjectives) {
            // Lock colours are kept in _lockKinds and not in the packed bytes, so -1 can be
            // accepted here although a block may not have it.
            if (objective.objective < -1 || objective.objective > kMaxColor) return "lock objective colour out of range";
            if (objective.count > kMaxObjectiveCount) return "lock objective count above " + std::to_string(kMaxObjectiveCount);
        }
    }
    return {};
}

// Order matters: colours 1, 2 and 2, 1 are different kinds. Returns -1 when no kind matches, which
// the constructor takes as a new one.
int StateCodec::LockKind(const BoxState& box) const {
    for (std::size_t k = 0; k < _lockKinds.size(); ++k) {
        const auto& colors = _lockKinds[k];
        bool same = colors.size() == box.lockedObjectives.size() &&
                    std::equal(colors.begin(), colors.end(), box.lockedObjectives.begin(),
                               [](int c, const KelvadoPuzzle::TotalObjective& o) { return c == o.objective; });
        if (same) return static_cast<int>(k);
    }
    return -1;
}

void StateCodec::WriteRecord(const BoxState& box, std::uint8_t* out, int kind) const {
    // The zeros mark the unused cells and wipe the lock bytes of a box that has opened, so equal
    // boxes give equal bytes. With three lock bytes and capacity 4, a box locked by kind 0 with
    // counts 5 and 2 and two blocks of colour 3 becomes 1, 5, 2, 4, 4, 0, 0.
    std::memset(out, 0, _lockBytes + static_cast<std::size_t>(box.blockLimit));
    if (_lockBytes && box.isLocked) {
        out[0] = static_cast<std::uint8_t>((kind >= 0 ? kind : LockKind(box)) + 1);
        for (std::size_t i = 0; i < box.lockedObjectives.size(); ++i) {
            out[1 + i] = static_cast<std::uint8_t>(std::clamp(box.lockedObjectives[i].count, 0, kMaxObjectiveCount));
        }
    }
    std::uint8_t* cells = out + _lockBytes;
    for (std::size_t i = 0; i < box.blockColorsIndex.size(); ++i) cells[i] = static_cast<std::uint8_t>(box.blockColorsIndex[i] + 1);
}

void StateCodec::Encode(const BoardState& board, std::uint8_t* out) const {
    assert(board.boxes.size() == _slotCapacity.size());
    std::memset(out, 0, _codeSize);
    // Boxes by capacity (stable, so equal capacities keep their order), then each group sorted.
    std::vector<std::size_t> order(board.boxes.size());
    // Sorts indices instead of boxes, so the caller's board keeps its order.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return board.boxes[x].blockLimit < board.boxes[y].blockLimit; });
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        assert(board.boxes[order[slot]].blockLimit == _slotCapacity[slot]);
        WriteRecord(board.boxes[order[slot]], out + _slotOffset[slot], -1);
    }
    // Steps from group to group, as _groupEnd of a group's first slot is the first slot of the
    // next.
    for (int slot = 0; slot < BoxCount(); slot = _groupEnd[static_cast<std::size_t>(slot)]) SortGroup(out, slot, nullptr, 0);
}

// Insertion sort of a group (the board is sorted but for a few records). `tracked` slots, or
// null, follow their records as they move.
void StateCodec::SortGroup(std::uint8_t* code, int slot, int* tracked, int trackedCount) const {
    int begin = _groupBegin[static_cast<std::size_t>(slot)];
    int end = _groupEnd[static_cast<std::size_t>(slot)];
    std::size_t size = _lockBytes + static_cast<std::size_t>(_slotCapacity[static_cast<std::size_t>(slot)]);
    std::uint8_t* first = code + _slotOffset[static_cast<std::size_t>(begin)];
    auto record = [&](int i) { return first + static_cast<std::size_t>(i - begin) * size; };
    for (int i = begin + 1; i < end; ++i) {
        if (CompareRecords(record(i - 1), record(i), size) <= 0) continue;
        // The test above already showed that record i belongs before i - 1, so the search starts
        // there. It stops at an equal record, so equal records keep their order.
        int j = i - 1;
        while (j > begin && CompareRecords(record(j - 1), record(i), size) > 0) --j;
        MoveRecord(code, i, j, tracked, trackedCount);
    }
}

// Moves the record at slot `from` to slot `to` of the same group, shifting those between.
void StateCodec::MoveRecord(std::uint8_t* code, int from, int to, int* tracked, int trackedCount) const {
    std::size_t size = _lockBytes + static_cast<std::size_t>(_slotCapacity[static_cast<std::size_t>(from)]);
    std::uint8_t* at = code + _slotOffset[static_cast<std::size_t>(from)];
    std::uint8_t* place = code + _slotOffset[static_cast<std::size_t>(to)];
    std::uint8_t held[kMaxCapacity + 256];
    // The shift below overwrites the slot being moved, so its record must be copied out first.
    std::memcpy(held, at, size);
    if (to < from) {
        std::memmove(place + size, place, static_cast<std::size_t>(from - to) * size);
    } else {
        std::memmove(at, at + size, static_cast<std::size_t>(to - from) * size);
    }
    std::memcpy(place, held, size);
    // Moving slot 5 to slot 2 turns a tracked 5 into 2 and a tracked 3 into 4; slots outside the
    // range stay as they are.
    for (int k = 0; k < trackedCount; ++k) {
        int& slot = tracked[k];
        if (slot == from) {
            slot = to;
        } else if (to < from && slot >= to && slot < from) {
            slot += 1;
        } else if (from < to && slot > from && slot <= to) {
            slot -= 1;
        }
    }
}

// The record at `slot` is the only one of its group out of order: moves it to its place.
void StateCodec::Reposition(std::uint8_t* code, int slot, int* tracked, int trackedCount) const {
    int begin = _groupBegin[static_cast<std::size_t>(slot)];
    int end = _groupEnd[static_cast<std::size_t>(slot)];
    std::size_t size = _lockBytes + static_cast<std::size_t>(_slotCapacity[static_cast<std::size_t>(slot)]);
    auto record = [&](int i) { return code + _slotOffset[static_cast<std::size_t>(i)]; };
    // Each walk stops at the first neighbour in order, which is the right place only because the
    // rest of the group is sorted. The walk to the right is tried only when the record did not
    // move left.
    int to = slot;
    while (to > begin && CompareRecords(record(to - 1), record(slot), size) > 0) --to;
    if (to == slot) {
        while (to + 1 < end && CompareRecords(record(to + 1), record(slot), size) < 0) ++to;
    }
    if (to != slot) MoveRecord(code, slot, to, tracked, trackedCount);
}

// The boxes of `board` must stand in the order of the records in `parentCode`, as Decode leaves
// them, because `a`, `b` and the loop below use one index for both. `out` must not overlap
// `parentCode`.
std::pair<int, int> StateCodec::EncodeChange(const std::uint8_t* parentCode, const BoardState& board, int a, int b,
                                             bool locksChanged, std::uint8_t* out) const {
    int tracked[2] = {a, b};
    std::memcpy(out, parentCode, _codeSize);
    if (locksChanged && _lockBytes) {
        // The boxes locked on the parent board may have opened or counted down; they keep
        // their kind of lock.
        for (int slot = 0; slot < BoxCount(); ++slot) {
            std::uint8_t* record = out + _slotOffset[static_cast<std::size_t>(slot)];
            // The first byte still holds the parent's lock, so it finds the boxes to rewrite and
            // saves the kind lookup. Sorting has to wait until all records are written, or slots
            // and box indices would no longer agree.
            if (record[0] != 0) WriteRecord(board.boxes[static_cast<std::size_t>(slot)], record, record[0] - 1);
        }
        WriteRecord(board.boxes[static_cast<std::size_t>(a)], out + _slotOffset[static_cast<std::size_t>(a)], -1);
        WriteRecord(board.boxes[static_cast<std::size_t>(b)], out + _slotOffset[static_cast<std::size_t>(b)], -1);
        // Several records may be out of order now, which Reposition cannot handle, so every group
        // gets a full sort.
        for (int slot = 0; slot < BoxCount(); slot = _groupEnd[static_cast<std::size_t>(slot)]) SortGroup(out, slot, tracked, 2);
        return {tracked[0], tracked[1]};
    }
    // The parent is sorted: put a's new record in place, then b's. Both boxes were played, so
    // neither is locked.
    WriteRecord(board.boxes[static_cast<std::size_t>(a)], out + _slotOffset[static_cast<std::size_t>(a)], -1);
    // Box b still has its parent record here, so a's is the only one out of place. The move can
    // shift b: if a goes from slot 0 to 2 and b was in slot 1, b is now in slot 0, hence
    // tracked[1] below, while board.boxes is still indexed by b.
    Reposition(out, a, tracked, 2);
    WriteRecord(board.boxes[static_cast<std::size_t>(b)], out + _slotOffset[static_cast<std::size_t>(tracked[1])], -1);
    Reposition(out, tracked[1], tracked, 2);
    return {tracked[0], tracked[1]};
}

void StateCodec::Decode(const std::uint8_t* code, int movesScore, BoardState& board) {
    assert(board.boxes.size() == _slotCapacity.size());
    // A scratch member shared by all calls, so two Decode calls on one codec must not run at the
    // same time.
    _colorBlocks.assign(_startColorBlocks.size(), 0);
    int blocks = 0;
    int locked = 0;
    for (std::size_t slot = 0; slot < _slotCapacity.size(); ++slot) {
        const std::uint8_t* record = code + _slotOffset[slot];
        BoxState& box = board.boxes[slot];
        // Without lock bytes the first byte is a cell, so _lockBytes has to be tested before the
        // byte is read as a lock.
        box.isLocked = _lockBytes && record[0] != 0;
        if (box.isLocked) {
            ++locked;
            const auto& colors = _lockKinds[static_cast<std::size_t>(record[0] - 1)];
            box.lockedObjectives.resize(colors.size());
            for (std::size_t i = 0; i < colors.size(); ++i) box.lockedObjectives[i] = {colors[i], record[1 + i]};
        } else {
            box.lockedObjectives.clear();
        }
        const std::uint8_t* cells = record + _lockBytes;
        // Blocks fill the cells from the front, so the first zero ends the box; a full box has no
        // zero and stops at its capacity.
        std::size_t n = 0;
        while (n < static_cast<std::size_t>(_slotCapacity[slot]) && cells[n] != 0) ++n;
        box.blockColorsIndex.resize(n);
        box.hiddenBlocks.assign(n, 0);
        for (std::size_t k = 0; k < n; ++k) {
            box.blockColorsIndex[k] = cells[k] - 1;
            int listed = _listedIndex[cells[k]];
            if (listed >= 0) _colorBlocks[static_cast<std::size_t>(listed)] += 1;
        }
        blocks += static_cast<int>(n);
        KelvadoPuzzle::FindNumberOfTopLayers(box);
    }
    // Blocks leave the board only by clears, and every clear counts down the scores.
    const BoardState& start = _slotBoard;
    // With a start score of 30 and 40 blocks, a board with 32 blocks left has cleared 8 and scores
    // 22. The lock score follows the opened boxes in the same way.
    board.counters.blockScore = start.counters.blockScore - (_startBlocks - blocks);
    board.counters.lockScore = start.counters.lockScore - (_startLocked - locked);
    board.counters.movesScore = movesScore;
    board.winDeclared = false;
    for (std::size_t i = 0; i < board.colorIndexWithCount.size(); ++i) {
        int cleared = _startColorBlocks[i] - _colorBlocks[i];
        // More blocks of a colour can be cleared than its goal asks for: a goal of 6 with 9
        // cleared gives 0, not -3.
        board.colorIndexWithCount[i].count = std::max(0, start.colorIndexWithCount[i].count - cleared);
    }
}

int CountRuns(const BoardState& board) {
    int runs = 0;
    for (const auto& box : board.boxes) {
        const auto& colors = box.blockColorsIndex;
        for (std::size_t k = 0; k < colors.size(); ++k) {
            // Colours 2, 2, 5, 2 make three runs, and an empty box adds none. A run never
            // continues from one box into the next, as k starts at 0 for each.
            if (k == 0 || colors[k] != colors[k - 1]) ++runs;
        }
    }
    return runs;
}

}  // namespace KelvadoLevels
