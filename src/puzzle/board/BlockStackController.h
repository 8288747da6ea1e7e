#pragma once
// One block: its colour index, the colour sprite and the cover shown while it is hidden, and
// the particle systems of its clear and recolor effects. Its place in the box's stack object
// (child i = colour i of the box) is kept by the box and the animations.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "src/puzzle/board/ColorPalette.h"

namespace KelvadoPuzzle {

class BlockAnimationSpeedUp;

class BlockStackController : public engine::Component {
public:
    // --- scene settings (the block template sets them) ---
    engine::Ref<engine::SpriteRenderer> blockSprite;
    engine::Ref<engine::SpriteRenderer> invisibleImage;
    engine::Ref<engine::SpriteRenderer> invisibleMark;  // the cover's "?", shown and faded with it
    // The mark of the block's colour, shown while colour symbols are on and the block is shown.
    engine::Ref<engine::SpriteRenderer> symbolSprite;
    engine::Ref<engine::ParticleSystem> matchParticle;
    engine::Ref<engine::ParticleSystem> p1, p1Shadow, p2, p2Shadow, p3, p3Shadow;
    engine::Ref<engine::ParticleSystem> recolorParticle, recolorP1, recolorP2;

    // Rest position inside the stack (local); selection lifts and lowers relative to it.
    engine::Vec3 OriginalPosition;

    int Index() const { return _index; }
    bool IsInvisible() const { return _isInvisible; }
    engine::SpriteRenderer* BlockSprite() const { return blockSprite.Get(); }
    BlockAnimationSpeedUp* SpeedUpComponent() const { return _speedUp.Get(); }
    const ColorData& colorData() const { return _colorData; }

    // Shows colour i of the active palette (an index the palette lacks is logged and the block
    // keeps its look, though it takes the index).
    void SetData(int i);
    // Hiding is immediate; revealing shows the colour at once and fades the cover over 0.1 s.
    void SetInvisible(bool setValue);
    // Shows or hides the colour mark after the player's choice and the block's cover.
    void RefreshColorSymbol();
    void SetBlockMatchPartical();
    void SetRecolorPartical();
    // Re-parents the block under the container, keeping its world position.
    void SetDestroyedContainer(engine::Transform& container);
    // Plays the clear effect; the block object is deactivated once it has stopped.
    void PlayMatchPartical();
    void PlayRecolorPartical();

    // The sheet start frame for a colour: startFrame / (tiles - 1), or 0 for a one-tile sheet.
    static float StartFrameFraction(int startFrame, int tiles);

protected:
    void Awake() override;

private:
    void SetStartFrame(engine::ParticleSystem* system);
    engine::Routine DeactivateWhenStopped();

    int _index = -1;
    bool _isInvisible = false;
    ColorData _colorData;
    engine::Ref<BlockAnimationSpeedUp> _speedUp;
};

}  // namespace KelvadoPuzzle
