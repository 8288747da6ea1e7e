/*
 * Names the move checks and totals the blocks a move cleared.
 */
#include "src/puzzle/rules/MoveOutcome.h"

namespace KelvadoPuzzle {

const char* ToString(MoveCheck check) {
    switch (check) {
        case MoveCheck::Allowed: return "Allowed";
        case MoveCheck::InvalidBox: return "InvalidBox";
        case MoveCheck::NoMovesLeft: return "NoMovesLeft";
        case MoveCheck::SameBox: return "SameBox";
        case MoveCheck::SourceEmpty: return "SourceEmpty";
        case MoveCheck::SourceLocked: return "SourceLocked";
        case MoveCheck::TargetLocked: return "TargetLocked";
        case MoveCheck::TargetFull: return "TargetFull";
        case MoveCheck::ColorMismatch: return "ColorMismatch";
    }
    // The switch covers each listed check, so only a value outside the enum gets here.
    return "Unknown";
}

// Adds up the groups of all cascades: runs of 4 and 3 give 7, and a refused move gives 0.
int MoveOutcome::ClearedBlocks() const {
    int total = 0;
    for (const auto& group : clearedGroups) total += group.count;
    return total;
}

}  // namespace KelvadoPuzzle
