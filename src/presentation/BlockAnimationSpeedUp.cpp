/*
 * Hurries the blocks of a box that are still in action and waits for them. SpeedUpActions calls
 * SpeedUp on each such block's component, which raises OnSpeedUp and waits until the flag falls
 * again.
 */
#include "src/presentation/BlockAnimationSpeedUp.h"

#include <vector>

#include "src/puzzle/board/BlockData.h"
#include "src/puzzle/board/BlockStackController.h"

namespace KelvadoPuzzle {

engine::Task<> BlockAnimationSpeedUp::SpeedUpActions(engine::Ref<BlockData> blockData) {
    std::vector<engine::Task<>> waits;
    if (blockData) {
        auto blocks = blockData->ActionBlocks();  // a copy: completions remove from the list
        for (auto& block : blocks) {
            if (BlockAnimationSpeedUp* speedUp = block ? block->SpeedUpComponent() : nullptr)
                waits.push_back(speedUp->SpeedUp());
        }
    }
    co_await engine::WhenAll(std::move(waits));
    co_await engine::NextFrame();
    OnSpeedUp = false;
}

engine::Task<> BlockAnimationSpeedUp::SpeedUp() {
    OnSpeedUp = true;
    // The reference is tested before the flag on every frame, so the wait also ends when the
    // component is gone.
    engine::Ref<BlockAnimationSpeedUp> self(this);
    while (self && self->OnSpeedUp) co_await engine::NextFrame();
}

void BlockAnimationSpeedUp::CheckSpeedUp(engine::Tween& tween) const { tween.SetTimeScale(speedMultiplier); }

}  // namespace KelvadoPuzzle
