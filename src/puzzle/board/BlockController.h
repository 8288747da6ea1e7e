#pragma once
// One box of the board: its selection, the transfer of its top run into another box, the
// match resolution of a box that received blocks (clears, cascades, hidden reveals, lock
// countdowns, the goal counters) and the stuck-board test. The rules themselves are the shared
// pure ones (src/puzzle/rules); this component sequences them with the animations.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Sprite.h"
#include "engine/world/SpriteRenderer.h"
#include "src/puzzle/board/BlockData.h"
#include "src/puzzle/board/BoxComponents.h"

namespace KelvadoPuzzle {

class BoxAnimations;
class BlockAnimationSpeedUp;
class BlockLockController;
class BlockStackController;

class BlockController : public engine::Component {
public:
    // --- scene settings (the box template sets them) ---
    engine::Ref<engine::GameObject> guideImage;
    engine::Sprite checkSprite;
    engine::Sprite crossSprite;
    engine::Ref<BlockLockController> lockContainer;
    engine::Ref<engine::Transform> destroyedContainer;
    engine::Ref<engine::GameObject> stackObject;

    engine::Event<> Selected;
    engine::Event<> DeSelected;
    engine::Event<> OnBlockTransfer;

    // --- parts (looked up at creation) ---
    BlockData& Data() const { return *_blockData.Get(); }
    BlockColorController& ColorController() const { return *_colorController.Get(); }
    BlockTransferController& TransferController() const { return *_transferController.Get(); }
    BoxAnimations& AnimationController() const { return *_animationController.Get(); }
    BlockAnimationSpeedUp& SpeedUp() const { return *_speedUp.Get(); }
    engine::BoxCollider2D* Collider() const { return _collider.Get(); }
    engine::SpriteRenderer* BoxSprite() const { return _boxSprite.Get(); }
    engine::GameObject* StackObject() const { return stackObject.Get(); }
    engine::Transform* DestroyedContainer() const { return destroyedContainer.Get(); }
    BlockLockController* LockContainer() const { return lockContainer.Get(); }
    int totalStackChild() const;
    engine::Transform* getStack() const;
    // The block object at a position of the stack, or nullptr.
    BlockStackController* BlockAt(int position) const;
    bool IsBusy() const;

    // --- model-level ---
    void OnSelection();
    void OnSelectionCanceled();
    void SetColliderState(bool isEnabled);
    void ShowValidationIcon(bool isCorrect);
    void HideIcons();

    // --- moves and matches ---
    // Called on the source box: moves as much of its top run as fits into the target.
    void StartBlockTransfer(BlockController& targetBlock);
    engine::Routine WaitForAnimation(int transferBlocks, int remainingBlocks, int totalBlocksBeforeTransfer,
                                     engine::Ref<BlockController> targetBlock, std::function<void()> onComplete);
    void IsMatchThreeBlocks(BlockController& targetBlock);
    engine::Routine RunMatchThreeBlocks(engine::Ref<BlockController> targetBlock);
    engine::Task<> IsMatchThreeBlocksTask(engine::Ref<BlockController> targetBlock);
    void UpdateTopColorVisibility();
    void UpdateColorVisibility(int count, int startIndex);
    void UpdateLockContainer(int colorIndex, int matchCount);
    void CheckIsAnyBlockColorMatch();
    // The shuffle booster's per-box step (installed by the boosters): clears the move history,
    // shuffles the box and ends by resolving its matches.
    void ApplyOnSuffle();

protected:
    void Awake() override;

private:
    // Uncovers the block object and counts it; `inModel` also uncovers the model's entry at the
    // same position (only where objects and colours still line up).
    void Reveal(BlockStackController& block, int position, bool inModel);

    engine::Ref<BlockData> _blockData;
    engine::Ref<BlockColorController> _colorController;
    engine::Ref<BlockTransferController> _transferController;
    engine::Ref<BoxAnimations> _animationController;
    engine::Ref<BlockAnimationSpeedUp> _speedUp;
    engine::Ref<engine::BoxCollider2D> _collider;
    engine::Ref<engine::SpriteRenderer> _boxSprite;
};

}  // namespace KelvadoPuzzle
