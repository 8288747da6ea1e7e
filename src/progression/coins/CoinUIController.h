#pragma once
// The coin counter of the home screen and its fly-in: coins burst around a centre point, fly to
// the counter one after another (each arrival credits one coin and pulses the counter) while a
// "+n" text rises and fades. Stopping it credits what has not yet arrived, so no coin is lost.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"

namespace KelvadoPuzzle {

class CoinUIController : public engine::Component {
public:
    static constexpr float SpawnSpread = 0.8f;      // coins appear within ±0.8 of the centre
    static constexpr float BurstSpread = 1.0f;      // and first spread to within ±1
    static constexpr float CoinInterval = 0.06f;    // between two coins' starts
    static constexpr float ScaleInDuration = 0.5f;
    static constexpr float BurstDuration = 0.6f;
    static constexpr float FlyDuration = 0.3f;
    static constexpr float PulseScale = 0.8f;
    static constexpr float PulseDuration = 0.05f;

    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Transform> coinFlyTarget;
    engine::Template coinFlyTemplate;
    engine::Ref<engine::Transform> centerSpawnPoint;
    engine::Ref<engine::ParticleSystem> coinCollectParticles;
    // A text template: its object (or a child) carries the engine::Text that shows "+n".
    engine::Template floatingTextTemplate;

    void UpdateCoinDisplay();
    void StartCoinAnimation(int coinAmount);
    void StopCoinAnimation();

    int spawnedCoinCount() const;
    bool HasFloatingText() const { return static_cast<bool>(floatingTextInstance); }
    engine::GameObject* FloatingText() const { return floatingTextInstance.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SpawnCoinsWithDelay(int coinAmount);
    void TextAnimation(int coinAmount);
    void OnCoinArrived(engine::Ref<engine::GameObject> coin);
    engine::Vec3 Center() const;
    engine::Transform* SpawnParent() const;
    float RandomRange(float low, float high);

    std::vector<engine::Ref<engine::GameObject>> spawnedCoins;
    std::vector<engine::Tween> activeTweens;
    engine::Ref<engine::GameObject> floatingTextInstance;
    engine::Tween floatingTextTween;
    engine::Sequence masterSequence;
    engine::Tween _pulse;
    engine::Connection _startConnection, _updateConnection;
};

}  // namespace KelvadoPuzzle
