#pragma once
// The small per-box components around BlockData: the colour-list operations (forwarding to the
// shared rules), the size of the next transfer out of the box, and the holder through which the
// animation components reach the box's parts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/puzzle/board/BlockData.h"
#include "src/puzzle/rules/BlockColorRules.h"

namespace KelvadoPuzzle {

class BlockController;
class BlockAnimationSpeedUp;

class BlockColorController : public engine::Component {
public:
    void FindNumberOfTopLayers(BlockData& blockData) { KelvadoPuzzle::FindNumberOfTopLayers(blockData.State()); }
    std::vector<MatchGroup> FindAllMatchThreeGroups(const BlockData& blockData) const {
        return KelvadoPuzzle::FindAllMatchThreeGroups(blockData.State());
    }
    // On the receiving box's controller, with the source box's data.
    bool UpdateColorValues(BlockData& source, int transferBlocks);
    // Sorts the groups by position, highest first, and removes them from this box.
    bool UpdateColorValuesOfMatchBlocks(std::vector<MatchGroup>& matchGroups);

protected:
    void Awake() override { _blockData = GetComponent<BlockData>(); }

private:
    engine::Ref<BlockData> _blockData;
};

class BlockTransferController : public engine::Component {
public:
    // Blocks the last transfer out of this box moved.
    int NumberOfColorsToTransfer = 0;
};

class BlockValueHolder : public engine::Component {
public:
    BlockData* Data() const { return _blockData.Get(); }
    BlockController* Controller() const { return _blockController.Get(); }
    BlockAnimationSpeedUp* SpeedUp() const { return _speedUp.Get(); }
    BlockColorController* ColorController() const { return _colorController.Get(); }
    BlockTransferController* TransferController() const { return _transferController.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<BlockData> _blockData;
    engine::Ref<BlockController> _blockController;
    engine::Ref<BlockAnimationSpeedUp> _speedUp;
    engine::Ref<BlockColorController> _colorController;
    engine::Ref<BlockTransferController> _transferController;
};

}  // namespace KelvadoPuzzle
