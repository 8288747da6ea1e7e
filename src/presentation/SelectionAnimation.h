#pragma once
// Selection motion of a box: the top run lifts by one cell pitch when the box is selected and
// sinks back when the selection is cancelled; after a clear the remaining blocks are re-seated
// on their cells with a bounce. The shuffle booster's regrouping of a box also runs here.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace KelvadoPuzzle {

class BlockController;
class BlockValueHolder;

class SelectionAnimation : public engine::Component {
public:
    float delay = 0.03f;     // stagger between blocks
    float animTime = 0.15f;  // duration of a lift, lower or re-seat
    engine::Tween animTween;  // the tween started last

    void OnSelected();
    void OnSelectionCanceled();
    // Slides every block of the box to its cell; completes when all have arrived.
    engine::Task<> RecalculateAndAnimateStackPositions(engine::Ref<BlockController> targetBlock);
    // Spreads the blocks, re-seats them in the shuffled order (ShuffleAnimation.h) and then
    // calls onComplete; the box is busy (BlockIsLocked) until then. Without a box it only
    // plays the sound.
    void OnShuffleAnim(std::function<void()> onComplete);

protected:
    void Awake() override;

private:
    engine::Ref<BlockValueHolder> _blockValueHolder;
};

}  // namespace KelvadoPuzzle
