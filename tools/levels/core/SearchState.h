#pragma once
// Compact copies of a board for the level solver. A board packs into a fixed number of bytes:
// one record per box, each as long as the box is big, the boxes in a canonical order (by
// capacity, then by record), so boards that differ only in the order of their boxes pack alike
// and the rules, which treat every box alike, cannot tell them apart. Only the reported moves
// need real box indices; the solver finds them again by replaying its boards.
//
// A record holds what decides the box's future and no more: its colours and, while it is
// locked, which objectives it waits for and their counts. An opened box packs like any other
// box of its size. Everything else the rules read (block and lock scores, colour counts)
// follows from the records and the start board. Hidden covers are left out: they change no
// rule decision, only the hidden-block goal, which does not decide the win.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/puzzle/rules/BoardState.h"

namespace KelvadoLevels {

using KelvadoPuzzle::BoardState;

class StateCodec {
public:
    // Largest colour index, capacity and lock objective count a packed board can carry.
    static constexpr int kMaxColor = 250;
    static constexpr int kMaxCapacity = 250;
    static constexpr int kMaxObjectiveCount = 255;

    // Remembers what stays fixed during play: the capacities, the lock objectives' colours,
    // the scores and colour counts of the start board.
    explicit StateCodec(const BoardState& start);

    // A reason the board cannot be packed (colour or capacity out of range), empty when it can.
    static std::string Unsupported(const BoardState& board);

    // Buffers a board is packed into hold CodeSize() + kSlack bytes (records are compared eight
    // bytes at a time); the packed board is the first CodeSize() bytes.
    static constexpr std::size_t kSlack = 8;
    std::size_t CodeSize() const { return _codeSize; }
    int BoxCount() const { return static_cast<int>(_slotCapacity.size()); }

    // The start board with its boxes in slot order (the order of every decoded board).
    const BoardState& SlotBoard() const { return _slotBoard; }

    // Packs a board shaped like the start board, its boxes in any order, into `out`
    // (CodeSize() + kSlack bytes).
    void Encode(const BoardState& board, std::uint8_t* out) const;
    // Packs `board`, a board in slot order that differs from the board packed in `parentCode`
    // only in the boxes `a` and `b` and, when `locksChanged`, in its locked boxes, into `out`
    // (CodeSize() + kSlack bytes). Returns the slots where boxes a and b ended up.
    std::pair<int, int> EncodeChange(const std::uint8_t* parentCode, const BoardState& board, int a, int b,
                                     bool locksChanged, std::uint8_t* out) const;
    // Rebuilds `board`, a copy of SlotBoard(), from a packed board; the moves score is not packed
    // and is given by the caller.
    void Decode(const std::uint8_t* code, int movesScore, BoardState& board);

private:
    // `kind`: the box's kind of lock when known, else -1 (looked up when the box is locked).
    void WriteRecord(const KelvadoPuzzle::BoxState& box, std::uint8_t* out, int kind) const;
    int LockKind(const KelvadoPuzzle::BoxState& box) const;
    void SortGroup(std::uint8_t* code, int slot, int* tracked, int trackedCount) const;
    void MoveRecord(std::uint8_t* code, int from, int to, int* tracked, int trackedCount) const;
    void Reposition(std::uint8_t* code, int slot, int* tracked, int trackedCount) const;

    BoardState _slotBoard;
    std::vector<int> _slotCapacity;
    std::vector<std::size_t> _slotOffset;
    std::vector<int> _groupBegin;  // per slot: the first slot of its capacity
    std::vector<int> _groupEnd;
    std::vector<std::vector<int>> _lockKinds;  // the objective colours of each kind of lock
    std::size_t _lockBytes = 0;                // per record: kind + 1 (0: unlocked), then counts
    std::size_t _codeSize = 0;
    int _startBlocks = 0;
    int _startLocked = 0;
    std::vector<int> _listedIndex;  // per colour + 1: its entry in colorIndexWithCount, or -1
    std::vector<int> _startColorBlocks;
    std::vector<int> _colorBlocks;  // scratch of Decode
};

// The number of runs of equal colours over all boxes: a cheap estimate of the work left.
int CountRuns(const BoardState& board);

}  // namespace KelvadoLevels
