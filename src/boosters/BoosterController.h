#pragma once
// The booster registry and its protocol: one behaviour per booster of the database, selection
// (at most one), application to a box or from a popup with the stock charged once per use,
// purchase for coins, grants and unlocking, the fly-in of claimed or bought boosters (credited
// in full even when the fly-in is cut short), and the notifications the booster tutorials use.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "src/boosters/BoosterBehavior.h"
#include "src/boosters/BoosterDatabase.h"

namespace engine {
class App;
}

namespace KelvadoPuzzle {

class BoosterController;
class BlockController;

// What the framework needs from the booster bar of the level screen. The bar is a component,
// so the controller's reference to it reads as empty once the bar is gone.
class IBoosterBar : public engine::Component {
public:
    virtual void Initialise(BoosterController& controller) = 0;
    // World position of a booster's button, when it has one.
    virtual std::optional<engine::Vec3> PanelPosition(BoosterType type) = 0;
    virtual void RedrawPanels() = 0;
    virtual void OnLevelStarted() = 0;
    virtual void PlayClaimSpark(BoosterType type) = 0;
};

using BoosterCallback = engine::Event<BoosterType>;

class BoosterController : public engine::Component {
public:
    // --- scene settings ---
    BoosterDatabase database;
    engine::Ref<engine::GameObject> blockRayCast;        // swallows taps while active
    engine::Ref<engine::Transform> boosterSpawnPoint;    // where flying icons appear
    engine::Ref<engine::Transform> homeLevelButton;      // fly-in target off the level screen
    float iconScale = 1.0f;                              // final scale of a flying icon
    // Particles of the home screen's level button when an icon arrives there.
    std::function<void()> playHomeArrivalParticles;
    // Hides the purchase popup and, once closed, opens the shop (not enough coins).
    std::function<void()> openShopFromPurchase;

    // --- process-wide state ---
    static inline engine::Ref<BoosterController> Instance;
    static inline engine::Ref<IBoosterBar> BoosterUIController;
    static inline std::vector<engine::Ref<BoosterBehavior>> ActiveBoosters;
    static inline engine::Ref<BoosterBehavior> SelectedBooster;
    static inline std::map<BoosterType, engine::Ref<BoosterBehavior>> boostersLink;
    static inline BoosterCallback Used;
    static inline BoosterCallback Unlocked;
    static inline BoosterCallback OnPurchaseBooster;

    // Builds the registry from `database`; `bar` (may be null) gets one button per booster.
    void Init(IBoosterBar* bar = nullptr);
    void SetRaycastBlocker(bool active);
    static bool SelectBooster(BoosterType type);
    void DeselectBooster();
    static void ApplyToElement(BlockController* clickableObject);
    static void UseElement();
    static void UnlockBooster(BoosterType type);
    void ShowBoosterClaimAnimation(BoosterType type);
    static std::shared_ptr<BoosterSettings> GetBoosterSettings(BoosterType type);
    static BoosterBehavior* GetBoosterBehavior(BoosterType type);
    static void IncrementBooster(BoosterType type, int amount);
    bool PurchaseBooster(BoosterType type);
    void ShowUnlockedTutorials();
    void ShowTutorials(BoosterType type);

    // Fly-ins still under way, and boosters of theirs not yet credited.
    int RunningFlyIns() const;
    // Credits every booster still in flight at once (the fly-in was cut short).
    void ForceFinishFlyIns();

    // Spawn offset of icon i of a fly-in.
    static engine::Vec3 SpawnOffset(int index);
    // Seconds after the start at which icon i begins to pop in.
    static float IconDelay(int index) { return 0.1f + 0.15f * static_cast<float>(index); }

    // Registers the boosters (and the undo log) as the app's board seams and installs the
    // reward hooks. `initBoosters` creates the controller when the game manager starts; by
    // default a bare controller without a bar.
    static void Install(engine::App& app, std::function<void()> initBoosters = {});

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct FlyIn {
        std::shared_ptr<BoosterSettings> settings;
        int count = 0;
        int arrived = 0;
        int uncredited = 0;
    };
    engine::Routine PlayBoosterAnimationAndAdd(std::shared_ptr<FlyIn> flyIn);
    void LaunchIcon(const std::shared_ptr<FlyIn>& flyIn, engine::Vec3 start, engine::Vec3 end, float delay);
    void OnIconArrived(const std::shared_ptr<FlyIn>& flyIn);
    engine::Routine DelayedStartTutorial(BoosterType type);
    static void ClearRegistry();

    engine::Ref<engine::GameObject> _behaviorsContainer;
    std::vector<std::shared_ptr<FlyIn>> _flyIns;
};

}  // namespace KelvadoPuzzle
