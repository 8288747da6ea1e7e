#pragma once
// The data of one box: its model (capacity, lock state, colours bottom first, top run; a
// BoxState shared with the rules) and the blocks whose animation into, out of or inside the box
// is still running. The plain mutators do not recompute the top run; callers do.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/puzzle/rules/BoxState.h"

namespace KelvadoPuzzle {

class BlockStackController;

class BlockData : public engine::Component {
public:
    int Index() const { return _state.index; }
    int BlockLimit() const { return _state.blockLimit; }
    bool IsLocked() const { return _state.isLocked; }
    const std::vector<TotalObjective>& LockedObjectives() const { return _state.lockedObjectives; }
    std::vector<TotalObjective>& MutableLockedObjectives() { return _state.lockedObjectives; }
    int TopColorIndex() const { return _state.topColorIndex; }
    const std::vector<int>& BlockColorsIndex() const { return _state.blockColorsIndex; }
    int NumberOfTopColorLayers() const { return _state.numberOfTopColorLayers; }
    int NumberOfTotalBlocks() const { return _state.NumberOfTotalBlocks(); }

    // The model the rules operate on.
    BoxState& State() { return _state; }
    const BoxState& State() const { return _state; }

    void SetIndex(int value) { _state.SetIndex(value); }
    void SetBlockLimit(int value) { _state.SetBlockLimit(value); }
    void SetTopColorIndex(int value) { _state.SetTopColorIndex(value); }
    void SetNumberOfTopColorLayers(int value) { _state.SetNumberOfTopColorLayers(value); }
    void SetLocked(bool value) { _state.SetLocked(value); }
    void SetLockedObjectives(const std::vector<TotalObjective>& list) { _state.SetLockedObjectives(list); }
    void AddBlockColor(int colorIndex, bool hidden = false) { _state.AddBlockColor(colorIndex, hidden); }
    void RemoveLastBlockColors(int count) { _state.RemoveLastBlockColors(count); }
    void RemoveColorRangeFromIndex(int count, int startIndex) { _state.RemoveColorRangeFromIndex(count, startIndex); }
    void ClearBlockColorsIndex() { _state.ClearBlockColorsIndex(); }
    void ReplaceColor(int oldColorIndex, int newColorIndex) { _state.ReplaceColor(oldColorIndex, newColorIndex); }
    void UpdateLockedObjectivesColor(int oldColor, int newColor) { _state.UpdateLockedObjectivesColor(oldColor, newColor); }

    // Blocks of this box whose move, re-seat or clear has not completed. Blocks that were
    // destroyed meanwhile are dropped, so they cannot keep the box busy.
    const std::vector<engine::Ref<BlockStackController>>& ActionBlocks();
    bool HasActionBlocks() { return !ActionBlocks().empty(); }
    void AddActionBlock(BlockStackController& block);
    void RemoveActionBlock(const BlockStackController& block);

private:
    BoxState _state;
    std::vector<engine::Ref<BlockStackController>> _actionBlocks;
};

}  // namespace KelvadoPuzzle
