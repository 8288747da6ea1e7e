#pragma once
// Playback speed of a block's (or a box's) move, re-seat and clear tweens, and the wait of a tap
// for blocks still arriving in a box: each such tween plays `speedMultiplier` times faster than
// its nominal duration, and `SpeedUp` completes once the block's animation has finished.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace KelvadoPuzzle {

class BlockData;
class BlockStackController;

class BlockAnimationSpeedUp : public engine::Component {
public:
    bool OnSpeedUp = false;
    float speedMultiplier = 10.0f;

    // Waits for every block of the box's actionBlocks to finish, then one frame more.
    engine::Task<> SpeedUpActions(engine::Ref<BlockData> blockData);
    // Marks this block as awaited; completes on the first frame on which the mark is cleared
    // again (its move, re-seat or clear completion clears it), or the block is gone.
    engine::Task<> SpeedUp();
    // Sets the tween's time scale to speedMultiplier.
    void CheckSpeedUp(engine::Tween& tween) const;
    void SetOnSpeedUpToFalse() { OnSpeedUp = false; }
};

// The speed rule for a block's move, re-seat or clear tween: it plays at the block's speed
// multiplier, each of its steps re-applies that multiplier to `ownerLastTween` (the tween the
// animating component started last, which becomes this one), and its completion runs
// `onArrived`, clears the block's speed-up mark and takes it off the box's action blocks.
void ApplySpeedRule(engine::Tween& tween, const engine::Object& owner, engine::Tween& ownerLastTween,
                    engine::Ref<BlockStackController> block, engine::Ref<BlockData> data,
                    std::function<void()> onArrived = {});

}  // namespace KelvadoPuzzle
