#pragma once
// Compact copies of a board for the level solver: the parts of a BoardState that the move and
// match rules read (colours, lock states and objective counts, block and lock scores) packed
// into a short byte string, and a key that forgets the order of the boxes, since the rules
// treat every box alike and only the reported moves need real box indices.
//
// Hidden covers are left out: they change no rule decision, only the hidden-block goal, which
// does not decide the win.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/puzzle/rules/BoardState.h"

namespace KelvadoLevels {

using KelvadoPuzzle::BoardState;

class StateCodec {
public:
    // Largest colour index and capacity a packed board can carry.
    static constexpr int kMaxColor = 250;
    static constexpr int kMaxCapacity = 250;

    // Remembers what stays fixed during play: the box count, capacities, objective colours.
    explicit StateCodec(const BoardState& start);

    // A reason the board cannot be packed (colour or capacity out of range), empty when it can.
    static std::string Unsupported(const BoardState& board);

    std::string Encode(const BoardState& board) const;
    // Rebuilds `board` (shaped like the start board) from a packed copy; the moves score is not
    // packed and is given by the caller.
    void Decode(std::string_view code, int movesScore, BoardState& board) const;
    // The same value for boards that differ only by the order of their boxes.
    std::string CanonicalKey(std::string_view code) const;

private:
    struct BoxShape {
        int blockLimit = 0;
        std::vector<int> objectiveColors;
    };
    std::vector<BoxShape> _shapes;
    std::vector<std::string> _staticPrefix;  // per box: capacity and objective colours
    std::vector<int> _listedColors;          // colours the level lists, ascending
};

// The number of runs of equal colours over all boxes: a cheap estimate of the work left.
int CountRuns(const BoardState& board);

}  // namespace KelvadoLevels
