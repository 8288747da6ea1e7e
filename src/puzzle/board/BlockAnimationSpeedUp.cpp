/*
 * Lets a tap wait for blocks still moving in a box. SpeedUp raises a block's OnSpeedUp mark and
 * polls it, while the completion installed by ApplySpeedRule lowers it; a tween started without
 * that rule must lower the mark in some other way, or the wait goes on.
 */
#include "src/puzzle/board/BlockAnimationSpeedUp.h"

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
    // The Ref lets the loop end when this component is destroyed during the wait, because it is
    // tested before the mark is read.
    engine::Ref<BlockAnimationSpeedUp> self(this);
    while (self && self->OnSpeedUp) co_await engine::NextFrame();
}

void BlockAnimationSpeedUp::CheckSpeedUp(engine::Tween& tween) const { tween.SetTimeScale(speedMultiplier); }

void ApplySpeedRule(engine::Tween& tween, const engine::Object& owner, engine::Tween& ownerLastTween,
                    engine::Ref<BlockStackController> block, engine::Ref<BlockData> data,
                    std::function<void()> onArrived) {
    BlockAnimationSpeedUp* speed = block ? block->SpeedUpComponent() : nullptr;
    // A block without the component still plays at 10, so a tween of 0.5 seconds takes 0.05.
    float multiplier = speed ? speed->speedMultiplier : 10.0f;
    tween.SetTimeScale(multiplier);
    // The owner's handle lives in the owner: touch it only while the owner is alive.
    auto alive = owner.Handle();
    engine::Tween* last = &ownerLastTween;
    tween.OnUpdate([alive, last, multiplier] {
        if (alive->object) last->SetTimeScale(multiplier);
    });
    // The block leaves the action list before its mark is lowered, so a tap waiting on the mark
    // finds the list already up to date. A destroyed block skips all of this; BlockData drops its
    // dead entry by itself.
    tween.OnComplete([block, data, onArrived = std::move(onArrived)] {
        if (!block) return;
        if (onArrived) onArrived();
        if (data) data->RemoveActionBlock(*block);
        if (auto* s = block->SpeedUpComponent()) s->OnSpeedUp = false;
    });
    ownerLastTween = tween;
}

}  // namespace KelvadoPuzzle
