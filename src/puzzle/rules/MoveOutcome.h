#pragma once
// What a transfer, or the match resolution of one box, did to the board: the presentation
// plays it back, the tools read the decisions.

#include <vector>

namespace KelvadoPuzzle {

// Why a transfer from the selected box to a tapped box is or is not allowed, tested in this
// order. For ColorMismatch the tapped box becomes the selection; any other refusal cancels it.
enum class MoveCheck {
    Allowed,
    InvalidBox,     // an index outside the board
    NoMovesLeft,    // the level has a move limit and no move is left: no tap is handled
    SameBox,
    SourceEmpty,
    SourceLocked,
    TargetLocked,
    TargetFull,
    ColorMismatch,  // the target holds blocks of another top colour
};

const char* ToString(MoveCheck check);

enum class RevealCause {
    SourceTopRun,    // the blocks above it left the source box
    ClearedGroup,    // it was cleared with its group: a cleared hidden block counts as revealed
    ReceiverTopRun,  // it is in the receiving box's top run once its matches are resolved
};

struct RevealedBlock {
    int boxIndex = 0;
    int position = 0;  // position in the box's colour list at the moment it was revealed
    RevealCause cause = RevealCause::SourceTopRun;

    bool operator==(const RevealedBlock&) const = default;
};

struct ClearedGroup {
    int boxIndex = 0;
    int startIndex = 0;  // position of the group's top block before it was removed
    int count = 0;
    int colorIndex = 0;
    int cascade = 0;  // 0 for runs found right after the transfer, 1 for runs that then closed up, ...

    bool operator==(const ClearedGroup&) const = default;
};

// The match resolution of one box, with its cascades.
struct ResolutionOutcome {
    std::vector<ClearedGroup> clearedGroups;  // in the order they were cleared
    std::vector<RevealedBlock> revealed;
    std::vector<int> openedBoxes;  // boxes whose last lock objective was met; each box once per level
    bool stuck = false;            // no useful move is left (the stuck-board test after the resolution)
};

struct MoveOutcome {
    MoveCheck check = MoveCheck::Allowed;
    int source = -1;
    int target = -1;
    int movedCount = 0;         // blocks moved: as much of the source's top run as fits
    int colorIndex = -1;        // their colour
    int remainingRun = 0;       // blocks of the source's top run that stayed behind
    int targetCountBefore = 0;  // blocks in the target before the move
    std::vector<ClearedGroup> clearedGroups;
    std::vector<RevealedBlock> revealed;  // source reveals first, then those of the resolution
    std::vector<int> openedBoxes;
    bool stuck = false;
    bool won = false;         // the block goal was reached by this move (reported once per level)
    bool outOfMoves = false;  // the move limit is used up without the win

    bool Applied() const { return check == MoveCheck::Allowed; }
    int ClearedBlocks() const;
};

}  // namespace KelvadoPuzzle
