/*
 * Dresses one block in a colour of the active palette and runs its hide, clear and recolor
 * effects. SetData copies the palette entry into _colorData, and the particle setters then read
 * that copy. The hidden state and the symbol setting meet in RefreshColorSymbol, which both
 * SetData and SetInvisible call. PlayMatchPartical leaves the end of a clear to a coroutine that
 * deactivates the block's object.
 */
#include "src/puzzle/board/BlockStackController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "src/puzzle/board/BlockAnimationSpeedUp.h"
#include "src/puzzle/board/ColorSymbols.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/level/BoardSound.h"

namespace KelvadoPuzzle {

void BlockStackController::Awake() { _speedUp = GetComponent<BlockAnimationSpeedUp>(); }

void BlockStackController::SetData(int i) {
    _index = i;
    GameManager* gm = GameManager::Instance.Get();
    const ColorData* data = gm ? gm->CurrentColorPalette().Find(i) : nullptr;
    if (!data) {
        engine::Log::Error("[BlockStackController]: colour {0} is not in the active palette", i);
        return;
    }
    // Copied, so the block keeps no pointer into the palette. It must be filled before the two
    // particle setters below, which take their colours and start frame from it.
    _colorData = *data;
    if (blockSprite) blockSprite->SetSprite(_colorData.blockSprite);
    if (symbolSprite) symbolSprite->SetSprite(ColorSymbols::SpriteOf(i));
    RefreshColorSymbol();
    SetBlockMatchPartical();
    SetRecolorPartical();
}

void BlockStackController::RefreshColorSymbol() {
    if (symbolSprite) symbolSprite->gameObject().SetActive(!_isInvisible && ColorSymbols::Enabled());
}

void BlockStackController::SetInvisible(bool setValue) {
    // Stored before the refresh, which reads it to decide whether the symbol may show.
    _isInvisible = setValue;
    RefreshColorSymbol();
    if (setValue) {
        if (invisibleImage) invisibleImage->SetColor(invisibleImage->color().WithAlpha(1));
        if (invisibleMark) invisibleMark->SetColor(invisibleMark->color().WithAlpha(1));
        if (blockSprite) blockSprite->SetColor(blockSprite->color().WithAlpha(0));
        return;
    }
    if (blockSprite) blockSprite->SetColor(blockSprite->color().WithAlpha(1));
    if (invisibleImage) engine::Tween::Fade(*invisibleImage, 0.0f, 0.1f);
    if (invisibleMark) engine::Tween::Fade(*invisibleMark, 0.0f, 0.1f);
}

float BlockStackController::StartFrameFraction(int startFrame, int tiles) {
    // Also keeps the division below from having a zero divisor. In a sheet of 5 tiles, frame 2
    // gives 2 / 4 = 0.5 and the last frame, 4, gives 1.
    if (tiles <= 1) return 0.0f;
    return static_cast<float>(startFrame) / static_cast<float>(tiles - 1);
}

void BlockStackController::SetStartFrame(engine::ParticleSystem* system) {
    if (!system) return;
    int tiles = system->textureSheetAnimation.numTilesX * system->textureSheetAnimation.numTilesY;
    // A system whose sheet has no tiles keeps the start frame it was set up with.
    if (tiles > 0) system->textureSheetAnimation.startFrame = StartFrameFraction(_colorData.startFrame, tiles);
}

void BlockStackController::SetBlockMatchPartical() {
    // The shadows need the same start frame as their pieces, so that both show the same shape;
    // matchParticle gets the colour below but no frame.
    for (auto* system : {p1.Get(), p2.Get(), p3.Get(), p1Shadow.Get(), p2Shadow.Get(), p3Shadow.Get()})
        SetStartFrame(system);
    // The clear throws pieces of the block's own colour; the shadows keep theirs.
    for (auto* system : {matchParticle.Get(), p1.Get(), p2.Get(), p3.Get()})
        if (system) system->main.startColor = _colorData.blockColor;
}

void BlockStackController::SetRecolorPartical() {
    for (auto* system : {recolorP1.Get(), recolorP2.Get(), recolorParticle.Get()})
        if (system) system->main.startColor = _colorData.color1;
}

void BlockStackController::SetDestroyedContainer(engine::Transform& container) {
    transform().SetParent(&container, true);
}

void BlockStackController::PlayMatchPartical() {
    // With no effect to wait for, the block disappears at once.
    if (!matchParticle) {
        gameObject().SetActive(false);
        return;
    }
    matchParticle->Play();
    if (gameObject().activeInHierarchy()) StartCoroutine(DeactivateWhenStopped());
}

// Checks once per frame. The reference is tested again each time because the particle system may
// go away during the wait.
engine::Routine BlockStackController::DeactivateWhenStopped() {
    while (matchParticle && matchParticle->isPlaying()) co_await engine::NextFrame();
    gameObject().SetActive(false);
}

void BlockStackController::PlayRecolorPartical() {
    BoardSound::Play("recolor");
    if (recolorParticle) recolorParticle->Play();
}

}  // namespace KelvadoPuzzle
