/*
 * Works out the runs in a box's colour list and keeps that list in step when blocks move or clear.
 * The two updating functions change the colours through BoxState and then call
 * FindNumberOfTopLayers, because BoxState's own mutators leave the top-run fields stale.
 */
#include "src/puzzle/rules/BlockColorRules.h"

#include <algorithm>

namespace KelvadoPuzzle {

void FindNumberOfTopLayers(BoxState& blockData) {
    const auto& colors = blockData.blockColorsIndex;
    // back() needs a block, and a box that has just been emptied must drop its old top colour.
    if (colors.empty()) {
        blockData.topColorIndex = kNoColor;
        blockData.numberOfTopColorLayers = 0;
        return;
    }
    int top = colors.back();
    int run = 0;
    for (auto it = colors.rbegin(); it != colors.rend() && *it == top; ++it) ++run;
    blockData.topColorIndex = top;
    blockData.numberOfTopColorLayers = run;
}

std::vector<MatchGroup> FindAllMatchThreeGroups(const BoxState& blockData) {
    std::vector<MatchGroup> groups;
    const auto& colors = blockData.blockColorsIndex;
    int n = static_cast<int>(colors.size());
    if (n <= 2) return groups;
    int runColor = colors[n - 1];
    int runTop = n - 1;
    int runLength = 1;
    for (int i = n - 2; i >= 0; --i) {
        if (colors[i] == runColor) {
            ++runLength;
            continue;
        }
        if (runLength >= 3) groups.push_back({runTop, runLength});
        runColor = colors[i];
        runTop = i;
        runLength = 1;
    }
    // The loop closes a run only at a colour change, so the run that reaches the bottom is closed
    // here; [5, 5, 5] yields (2, 3) from this line alone.
    if (runLength >= 3) groups.push_back({runTop, runLength});
    return groups;
}

bool UpdateColorValues(BoxState& receiver, BoxState& source, int transferBlocks) {
    if (transferBlocks < 0 || transferBlocks > source.NumberOfTotalBlocks()) return false;
    if (receiver.NumberOfTotalBlocks() + transferBlocks > receiver.blockLimit) return false;
    int color = source.topColorIndex;
    int c = source.NumberOfTotalBlocks();
    // The source stays intact until all covers are read: with 5 blocks and 2 to move, positions 4
    // and then 3.
    for (int k = 0; k < transferBlocks; ++k) receiver.AddBlockColor(color, source.IsHidden(c - 1 - k));
    FindNumberOfTopLayers(receiver);
    source.RemoveLastBlockColors(transferBlocks);
    FindNumberOfTopLayers(source);
    return true;
}

bool UpdateColorValuesOfMatchBlocks(BoxState& blockData, std::vector<MatchGroup>& matchGroups) {
    // In [2, 2, 2, 1, 3, 3, 3, 3], removing (2, 3) first would leave 5 blocks, and position 7 of
    // the other group would no longer exist.
    std::stable_sort(matchGroups.begin(), matchGroups.end(),
                     [](const MatchGroup& a, const MatchGroup& b) { return a.startIndex > b.startIndex; });
    bool allRemoved = true;
    for (const auto& group : matchGroups) {
        if (!blockData.RemoveColorRangeFromIndex(group.count, group.startIndex)) {
            allRemoved = false;
            break;
        }
    }
    FindNumberOfTopLayers(blockData);
    return allRemoved;
}

}  // namespace KelvadoPuzzle
