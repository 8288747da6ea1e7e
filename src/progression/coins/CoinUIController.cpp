/*
 * Shows the coin balance and plays the fly-in: coins burst out around a centre point, fly to the
 * target and are credited one by one as they land, while a "+n" text rises. The start event from
 * CoinManager sets it off, and each landing reports back through OnCoinReach, whose balance update
 * refreshes the label. A master sequence holds the staggered coin sequences and closes the
 * animation when it completes; StopCoinAnimation ends everything early and settles the remaining
 * coins at once.
 */
#include "src/progression/coins/CoinUIController.h"

#include <algorithm>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/util/Random.h"
#include "engine/world/Animator.h"
#include "src/progression/coins/CoinManager.h"
#include "src/shell/audio/AudioManager.h"

namespace KelvadoPuzzle {

void CoinUIController::OnEnable() {
    _startConnection = CoinManager::OnStartCoinAnimation.Subscribe(*this, [this](int n) { StartCoinAnimation(n); });
    _updateConnection = CoinManager::UpdateCoin.Subscribe(*this, [this] { UpdateCoinDisplay(); });
    // Balance changes made while this was disabled raised no update here, so the label is
    // refreshed on enabling.
    UpdateCoinDisplay();
}

void CoinUIController::OnDisable() {
    _startConnection.Disconnect();
    _updateConnection.Disconnect();
}

void CoinUIController::OnDestroy() {
    // A fly-in cut off with its counter still credits every coin it carried.
    if (masterSequence.IsActive()) StopCoinAnimation();
}

void CoinUIController::UpdateCoinDisplay() {
    if (coinText) coinText->SetText(std::to_string(CoinManager::GoldCoin()));
}

void CoinUIController::StartCoinAnimation(int coinAmount) {
    SpawnCoinsWithDelay(coinAmount);
    TextAnimation(coinAmount);
}

// Leaves out entries whose object is gone or already marked for destruction, as these can still be
// in the list.
int CoinUIController::spawnedCoinCount() const {
    return static_cast<int>(std::count_if(spawnedCoins.begin(), spawnedCoins.end(),
                                          [](const auto& c) { return c && !c->IsDestroyPending(); }));
}

engine::Vec3 CoinUIController::Center() const {
    return centerSpawnPoint ? centerSpawnPoint->position() : transform().position();
}

// Coins and texts become siblings of the centre point, or children of this object when there is
// none.
engine::Transform* CoinUIController::SpawnParent() const {
    return centerSpawnPoint ? centerSpawnPoint->parent() : &transform();
}

float CoinUIController::RandomRange(float low, float high) { return engine::GameRandom().Range(low, high); }

// Creates all the coins at once, at zero scale so that they stay unseen until their turn, and
// gives each its own sequence: grow and burst outwards together, then fly to the target.
void CoinUIController::SpawnCoinsWithDelay(int coinAmount) {
    engine::Sequence master = engine::Tween::Sequence();
    const engine::Vec3 center = Center();
    for (int i = 0; i < coinAmount; ++i) {
        const engine::Vec3 spawnAt =
            center + engine::Vec3(RandomRange(-SpawnSpread, SpawnSpread), RandomRange(-SpawnSpread, SpawnSpread), 0);
        engine::GameObject* coin = nullptr;
        if (coinFlyTemplate) {
            coin = &engine::Instantiate(coinFlyTemplate, spawnAt, SpawnParent());
        } else {
            coin = &engine::GameObject::Create("Coin", SpawnParent());
            coin->transform().SetPosition(spawnAt);
        }
        coin->transform().SetLocalScale(0.0f);
        if (auto* animator = coin->GetComponentInChildren<engine::Animator>(true)) {
            const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
            // A random start point in the current state keeps the coins from animating in step.
            animator->Play(state.shortNameHash, -1, RandomRange(0, 1));
        }
        engine::Ref<engine::GameObject> coinRef(coin);
        spawnedCoins.push_back(coinRef);

        const engine::Vec3 burstTo =
            center + engine::Vec3(RandomRange(-BurstSpread, BurstSpread), RandomRange(-BurstSpread, BurstSpread), 0);
        // Read once at spawn, so a target that moves later is not followed. Without a target the
        // coins fly back to the centre.
        const engine::Vec3 flyTo = coinFlyTarget ? coinFlyTarget->position() : center;
        engine::Ref<engine::Transform> coinTransform(&coin->transform());
        engine::Ref<CoinUIController> self(this);
        engine::Sequence seq = engine::Tween::Sequence();
        // The landing callback holds only weakly to this controller. If it is gone, the coin is
        // still credited, just without sound or pulse.
        seq.Append(engine::Tween::Scale(coinTransform, 1.0f, ScaleInDuration))
            .Join(engine::Tween::Move(coinTransform, burstTo, BurstDuration))
            .Append(engine::Tween::Move(coinTransform, flyTo, FlyDuration).SetEase(engine::Ease::OutQuad))
            .AppendCallback([self, coinRef] {
                if (self) self->OnCoinArrived(coinRef);
                else CoinManager::OnCoinReach();
            });
        activeTweens.push_back(seq);
        // Coin 0 starts at once and coin 3 after three intervals, so the landings are spaced out
        // in the same way.
        master.Insert(CoinInterval * static_cast<float>(i), seq);
    }
    // FinishAnimation does not depend on the controller still existing, so leftover pending coins
    // are credited and the animating flag is cleared either way.
    master.OnComplete([self = engine::Ref<CoinUIController>(this)] {
        CoinManager::FinishAnimation();
        if (self) self->masterSequence = {};
    });
    masterSequence = master;
}

void CoinUIController::OnCoinArrived(engine::Ref<engine::GameObject> coin) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(audio->coinTouch);
    // Credited before the coin object is checked, so a coin already destroyed still counts; only
    // its particles and the pulse are skipped.
    CoinManager::OnCoinReach();
    engine::Ref<engine::Transform> counter = coinText ? engine::Ref<engine::Transform>(&coinText->transform()) : nullptr;
    if (counter) counter->SetLocalScale(1.0f);
    if (!coin || coin->IsDestroyPending()) return;
    if (coinCollectParticles) coinCollectParticles->Play();
    if (counter) {
        _pulse.Kill();
        // Two yoyo loops take the counter up to PulseScale and back. The reset to 1 above keeps
        // quick landings from starting a pulse at an enlarged size and growing the counter step by
        // step.
        _pulse = engine::Tween::Scale(counter, PulseScale, PulseDuration).SetLoops(2, engine::LoopType::Yoyo);
    }
    engine::Destroy(coin);
    std::erase_if(spawnedCoins, [&](const auto& c) { return c.Identity() == coin.Identity(); });
}

// Only one floating text is kept at a time: an earlier one is stopped and destroyed before the new
// one is made.
void CoinUIController::TextAnimation(int coinAmount) {
    if (floatingTextInstance) {
        floatingTextTween.Kill();
        engine::Destroy(floatingTextInstance);
    }
    const engine::Vec3 center = Center();
    engine::GameObject* go = nullptr;
    if (floatingTextTemplate) {
        go = &engine::Instantiate(floatingTextTemplate, center, SpawnParent());
    } else {
        go = &engine::GameObject::Create("FloatingText", SpawnParent());
        go->transform().SetPosition(center);
    }
    floatingTextInstance = go;
    engine::Ref<engine::Transform> t(&go->transform());
    const float startY = go->transform().position().y;
    engine::Text* text = go->GetComponentInChildren<engine::Text>(true);
    if (text) {
        text->SetText("+" + std::to_string(coinAmount));
        text->SetAlpha(0);
    }

    engine::Sequence seq = engine::Tween::Sequence();
    // Both heights are measured from the start, not from each other: from y 2.0 the text rises to
    // 2.8 and then drifts on to 3.0, only 0.2 further.
    engine::Tween rise = engine::Tween::MoveY(t, startY + 0.8f, 1.5f).SetEase(engine::Ease::OutQuad);
    engine::Tween drift = engine::Tween::MoveY(t, startY + 1.0f, 0.5f).SetEase(engine::Ease::InQuad);
    // With a text component the fade-in accompanies the rise and the fade-out the drift; without
    // one the object just moves for 1.5 + 0.5 = 2 seconds.
    if (text) {
        seq.Append(engine::Tween::Fade(*text, 1.0f, 0.2f)).Join(rise);
        seq.Append(engine::Tween::Fade(*text, 0.0f, 1.0f)).Join(drift);
    } else {
        seq.Append(rise).Append(drift);
    }
    engine::Ref<engine::GameObject> ref(go);
    // Captures only the text object, so it is removed at the end even if this controller has gone.
    seq.OnComplete([ref] { engine::Destroy(ref); });
    floatingTextTween = seq;
}

// Tweens are killed before their objects are destroyed, so none is left driving a coin that is
// going away. The forced finish comes last and credits the coins that had not landed: with 10
// pending and 7 landed, it adds 3.
void CoinUIController::StopCoinAnimation() {
    masterSequence.Kill();
    masterSequence = {};
    for (engine::Tween& tween : activeTweens) tween.Kill();
    activeTweens.clear();
    for (auto& coin : spawnedCoins) engine::Destroy(coin);
    spawnedCoins.clear();
    floatingTextTween.Kill();
    if (floatingTextInstance) engine::Destroy(floatingTextInstance);
    floatingTextInstance.Reset();
    CoinManager::ForceFinishAnimation();
}

}  // namespace KelvadoPuzzle
