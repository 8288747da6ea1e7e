#pragma once
// The colour-list operations of a box: the top run, the search for runs of three or more, and
// the bookkeeping of a transfer and of a clear. The board component `BlockColorController`
// forwards to these, so the game and the tools share one copy.

#include <vector>

#include "src/puzzle/rules/BoxState.h"

namespace KelvadoPuzzle {

// A run of equal colours: the position of its top block and its length.
struct MatchGroup {
    int startIndex = 0;
    int count = 0;

    bool operator==(const MatchGroup&) const = default;
};

// Recomputes topColorIndex and numberOfTopColorLayers from the colours.
void FindNumberOfTopLayers(BoxState& blockData);

// Every run of 3 or more equal colours anywhere in the box, top run first; longer runs whole.
// [2, 2, 2, 1, 3, 3, 3, 3] gives [(7, 4), (2, 3)].
std::vector<MatchGroup> FindAllMatchThreeGroups(const BoxState& blockData);

// Moves the source's top `transferBlocks` blocks onto `receiver` and recomputes both top runs.
// The receiver gets the source's top colour that many times; the blocks land top first, so the
// source's top block takes the receiver's lowest free cell (hidden covers travel with them).
// Refused (false, nothing changed) when the source holds fewer blocks or the receiver lacks room.
bool UpdateColorValues(BoxState& receiver, BoxState& source, int transferBlocks);

// Removes the groups, highest position first so lower positions stay valid (the list is sorted
// in place that way), then recomputes the top run. Returns false when a group did not fit the
// box; the groups before it were removed.
bool UpdateColorValuesOfMatchBlocks(BoxState& blockData, std::vector<MatchGroup>& matchGroups);

}  // namespace KelvadoPuzzle
