#pragma once
// A lower bound on the moves a board still needs to be won, for the fewest-moves search. It
// never exceeds the fewest moves left, and one move lowers it by at most one, so a search that
// takes boards in order of moves made plus the bound meets each board first at its fewest
// moves and finds a shortest win (A*).
//
// Why it holds, on boards where every block has to be cleared and a run of three can only form
// on top of the box a move went to: a move carries blocks of one colour, c, and changes the
// runs of c only. It joins at most one run of c to another (runs of c: -1) and clears at most
// one run (-1 more, with at least three blocks of c gone). So c, with r runs and n blocks,
// needs at least max(ceil(r / 2), r - floor(n / 3)) more moves, and the bound is their sum.
// On other boards (a run of three at the start, or a block goal short of the blocks) it is 0.

#include <vector>

#include "src/puzzle/rules/BoardState.h"

namespace KelvadoLevels {

class MovesLeftBound {
public:
    explicit MovesLeftBound(const KelvadoPuzzle::BoardState& start);

    // Whether the bound says anything on this level (else it is always 0).
    bool Active() const { return _active; }
    // For a board reached from the start board by moves of the rules.
    int operator()(const KelvadoPuzzle::BoardState& board);

private:
    bool _active = false;
    std::vector<int> _dense;  // per colour index: its place in the counts below
    std::vector<int> _runs;
    std::vector<int> _blocks;
};

}  // namespace KelvadoLevels
