/*
 * Handles selecting, spending and granting boosters. Init fills a static registry with one
 * behaviour per configured type, and the other methods look boosters up there. A use comes in with
 * a tapped box through ApplyToElement or without one through UseElement, takes one from the
 * settings' stock and raises Used. Purchases and claims instead create a FlyIn record, whose stock
 * is credited icon by icon as the icons land, or all at once when the app pauses, quits or the
 * controller goes away. Install gives the board its access through IBoardBoosters.
 */
#include "src/boosters/BoosterController.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/tween/Tween.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "engine/world/SpriteRenderer.h"
#include "src/boosters/BoosterShuffle.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/CloudSaveSink.h"
#include "src/puzzle/level/BoardBoosters.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/undo/UndoManager.h"

namespace KelvadoPuzzle {

// Drops references only; the behaviour components stay on their objects.
void BoosterController::ClearRegistry() {
    ActiveBoosters.clear();
    boostersLink.clear();
    SelectedBooster.Reset();
}

void BoosterController::Init(IBoosterBar* bar) {
    Instance = this;
    // Entries left by an earlier controller would make the new ones look like duplicates and be
    // skipped.
    ClearRegistry();
    engine::GameObject& container = engine::GameObject::Create("[BOOSTER]");
    _behaviorsContainer = &container;
    for (const std::shared_ptr<BoosterSettings>& settings : database.Boosters()) {
        if (!settings) continue;
        if (boostersLink.count(settings->type)) {
            engine::Log::Error("[Booster]: the booster {0} is listed twice; the second entry is ignored",
                               ToString(settings->type));
            continue;
        }
        settings->Init();
        engine::GameObject& object = engine::GameObject::Create(ToString(settings->type), &container.transform());
        BoosterBehavior& behavior = AddBoosterBehavior(object, settings->type);
        behavior.InitialiseSettings(settings);
        behavior.Init();
        ActiveBoosters.emplace_back(&behavior);
        boostersLink[settings->type] = &behavior;
    }
    BoosterUIController = bar;
    // Comes last, so the bar finds the registry already filled. The bar may be null.
    if (bar) bar->Initialise(*this);
}

void BoosterController::SetRaycastBlocker(bool active) {
    if (blockRayCast) blockRayCast->SetActive(active);
}

// True only when a new selection is in place. Choosing the selected booster again switches it off
// and returns false.
bool BoosterController::SelectBooster(BoosterType type) {
    BoosterBehavior* behavior = GetBoosterBehavior(type);
    if (!behavior) {
        engine::Log::Warning("Booster with type {0} isn't registered.", ToString(type));
        return false;
    }
    // Tested before the busy check, so an undo selection that has already been used can still be
    // closed by tapping it again.
    if (SelectedBooster.Get() == behavior) {
        behavior->OnDeselected(false);
        SelectedBooster.Reset();
        return false;
    }
    if (behavior->IsBusy()) return false;
    // The previous booster has to be deselected first: its OnDeselected removes the most recent
    // page and resets the canvas order, which would otherwise hit the popup and order of the new
    // selection.
    if (BoosterBehavior* previous = SelectedBooster.Get()) {
        previous->OnDeselected(false);
        SelectedBooster.Reset();
    }
    SelectedBooster = behavior;
    behavior->OnSelected();
    return true;
}

void BoosterController::DeselectBooster() {
    if (BoosterBehavior* selected = SelectedBooster.Get()) {
        selected->OnDeselected(true);
        SelectedBooster.Reset();
    }
}

// Applies first and charges afterwards, so a use that reports failure costs nothing: a stock of 3
// becomes 2 only on success. The selection then ends either way, unless the behaviour is busy.
void BoosterController::ApplyToElement(BlockController* clickableObject) {
    engine::Ref<BoosterBehavior> selected = SelectedBooster;
    if (!selected) return;
    if (selected->ApplyToElement(clickableObject)) {
        if (selected->IsBusy()) return;
        selected->Settings()->SetSave(selected->Settings()->Save() - 1);
        Used.Raise(selected->Settings()->type);
    }
    // Checked again because the use or a Used listener may have destroyed the behaviour.
    if (!selected) return;
    selected->OnDeselected(false);
    // Cleared only if it is still this booster, so a selection made by a listener during
    // OnDeselected survives.
    if (SelectedBooster == selected) SelectedBooster.Reset();
}

void BoosterController::UseElement() {
    engine::Ref<BoosterBehavior> selected = SelectedBooster;
    if (!selected) return;
    // An undo while a box of the newest move is still resolving would stack the restored run
    // on the one still there; the player taps again a moment later.
    if (selected->Settings()->type == BoosterType::Undo && UndoManager::IsNewestMoveBusy()) return;
    // Charges once per selection. With 3 undos in stock, the first tap makes it 2 and
    // ApplyToElement sets the busy flag; a second tap finds the flag set and takes back another
    // move with the stock still at 2.
    if (!selected->IsBusy()) {
        selected->Settings()->SetSave(selected->Settings()->Save() - 1);
        Used.Raise(selected->Settings()->type);
    }
    // False ends the selection, as when no move is left to undo; after a success the booster stays
    // selected.
    if (!selected->ApplyToElement(nullptr) && selected) {
        selected->OnDeselected(false);
        if (SelectedBooster == selected) SelectedBooster.Reset();
    }
}

void BoosterController::UnlockBooster(BoosterType type) {
    std::shared_ptr<BoosterSettings> settings = GetBoosterSettings(type);
    if (settings && !settings->IsUnlocked()) settings->SetIsUnlocked(true);
}

// Grants the claim amount without touching coins. A claim of 3 starts with three icons, none
// arrived and three uncredited, and the stock grows only as they land.
void BoosterController::ShowBoosterClaimAnimation(BoosterType type) {
    std::shared_ptr<BoosterSettings> settings = GetBoosterSettings(type);
    if (!settings) return;
    auto flyIn = std::make_shared<FlyIn>(FlyIn{settings, settings->noOfClaim, 0, settings->noOfClaim});
    _flyIns.push_back(flyIn);
    StartCoroutine(PlayBoosterAnimationAndAdd(flyIn));
}

// Null for a type that isn't registered, which callers must check.
std::shared_ptr<BoosterSettings> BoosterController::GetBoosterSettings(BoosterType type) {
    BoosterBehavior* behavior = GetBoosterBehavior(type);
    return behavior ? behavior->Settings() : nullptr;
}

BoosterBehavior* BoosterController::GetBoosterBehavior(BoosterType type) {
    auto it = boostersLink.find(type);
    return it != boostersLink.end() ? it->second.Get() : nullptr;
}

void BoosterController::IncrementBooster(BoosterType type, int amount) {
    std::shared_ptr<BoosterSettings> settings = GetBoosterSettings(type);
    if (!settings) return;
    // Saturates, so a large grant stops at the integer limit instead of wrapping round.
    settings->SetSave(engine::SaturatingAdd(settings->Save(), amount));
    // OnPurchaseBooster is raised only when this grant unlocks the booster, not on later grants.
    if (!settings->IsUnlocked()) {
        settings->SetIsUnlocked(true);
        OnPurchaseBooster.Raise(type);
    }
    MarkCloudSaveDirty("booster_changed");
}

bool BoosterController::PurchaseBooster(BoosterType type) {
    std::shared_ptr<BoosterSettings> settings = GetBoosterSettings(type);
    if (!settings) {
        engine::Log::Warning("[Booster]: Booster with type {0} isn't registered.", ToString(type));
        return false;
    }
    if (!settings->HasEnoughCurrency()) {
        if (openShopFromPurchase) openShopFromPurchase();
        return false;
    }
    // Coins go at once while the boosters arrive with the icons. The record joins _flyIns before
    // the animation starts, so ForceFinishFlyIns can credit what was paid for if the app pauses
    // midway.
    CoinManager::SubtractCoins(settings->coins);
    auto flyIn = std::make_shared<FlyIn>(FlyIn{settings, settings->noOfBuy, 0, settings->noOfBuy});
    _flyIns.push_back(flyIn);
    StartCoroutine(PlayBoosterAnimationAndAdd(flyIn));
    return true;
}

void BoosterController::ShowUnlockedTutorials() {
    // Registration (database) order: the first unlocked tutorial runs and the others queue, so
    // the order must not follow the map's sorting by type number.
    for (const engine::Ref<BoosterBehavior>& behavior : ActiveBoosters)
        if (behavior && behavior->Settings()->IsUnlocked()) StartCoroutine(DelayedStartTutorial(behavior->Settings()->type));
}

void BoosterController::ShowTutorials(BoosterType type) { StartCoroutine(DelayedStartTutorial(type)); }

// Listeners are told a frame after the request, not from inside the caller's loop.
engine::Routine BoosterController::DelayedStartTutorial(BoosterType type) {
    co_await engine::NextFrame();
    Unlocked.Raise(type);
}

// Counts by icons landed, not by credit: a fly-in that was credited early still counts as running
// until its last icon arrives.
int BoosterController::RunningFlyIns() const {
    return static_cast<int>(std::count_if(_flyIns.begin(), _flyIns.end(),
                                          [](const auto& f) { return f->arrived < f->count; }));
}

// Credits what is still in the air but leaves the records and icons alone, so the animation can
// finish. Zeroing uncredited makes repeated calls harmless, such as a pause followed by a quit.
// With 3 bought and 1 landed, this adds 2 and the two later landings add nothing.
void BoosterController::ForceFinishFlyIns() {
    for (const std::shared_ptr<FlyIn>& flyIn : _flyIns) {
        if (flyIn->uncredited <= 0) continue;
        flyIn->settings->SetSave(engine::SaturatingAdd(flyIn->settings->Save(), flyIn->uncredited));
        flyIn->uncredited = 0;
    }
}

// The first four icons sit above, left, right and below the spawn point; further ones are
// scattered at random up to one unit away on each axis.
engine::Vec3 BoosterController::SpawnOffset(int index) {
    switch (index) {
        case 0: return {0, 1, 0};
        case 1: return {-1, 0, 0};
        case 2: return {1, 0, 0};
        case 3: return {0, -1, 0};
        default: break;
    }
    engine::Random& random = engine::GameRandom();
    float x = random.Range(-1.0f, 1.0f);
    float y = random.Range(-1.0f, 1.0f);
    return {x, y, 0};
}

// The coroutine owns a share of the record and so keeps it alive until the last icon has landed.
engine::Routine BoosterController::PlayBoosterAnimationAndAdd(std::shared_ptr<FlyIn> flyIn) {
    BoosterType type = flyIn->settings->type;
    engine::Vec3 end = homeLevelButton ? homeLevelButton->position() : engine::Vec3();
    // In a level the icons fly to the booster's panel. If the bar has no position for it, the home
    // button stays the target, or the origin without one.
    if (GameManager::IsLevelScreen() && BoosterUIController)
        if (auto panel = BoosterUIController->PanelPosition(type)) end = *panel;
    engine::Vec3 spawn = boosterSpawnPoint ? boosterSpawnPoint->position() : engine::Vec3();

    SetRaycastBlocker(true);
    BoardSound::Play("boosterCreate");
    // Icons start 0.15 s apart: three of them wait 0.1, 0.25 and 0.4 s. Each then takes 0.5 s to
    // grow and 0.2 s to fly, so the last lands after about 1.1 s.
    float delay = 0.1f;
    for (int i = 0; i < flyIn->count; ++i) {
        LaunchIcon(flyIn, spawn + SpawnOffset(i), end, delay);
        delay += 0.15f;
    }
    while (flyIn->arrived < flyIn->count) co_await engine::NextFrame();
    _flyIns.erase(std::remove(_flyIns.begin(), _flyIns.end(), flyIn), _flyIns.end());
    SetRaycastBlocker(false);
    if (GameManager::IsLevelScreen() && BoosterUIController) BoosterUIController->OnLevelStarted();
}

void BoosterController::LaunchIcon(const std::shared_ptr<FlyIn>& flyIn, engine::Vec3 start, engine::Vec3 end,
                                   float delay) {
    engine::GameObject& icon = engine::GameObject::Create("BoosterIcon");
    icon.transform().SetPosition(start);
    icon.transform().SetLocalScale({0, 0, 0});
    auto& sprite = icon.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(flyIn->settings->icon);
    sprite.SetSortingOrder(100);
    engine::Ref<engine::GameObject> iconRef(&icon);
    engine::Ref<BoosterController> self(this);
    // The sequence can outlast the controller, so it holds only weak links and checks each one
    // when the icon lands.
    std::weak_ptr<FlyIn> weak = flyIn;
    engine::Sequence sequence = engine::Tween::Sequence();
    sequence.Append(engine::Tween::Scale(&icon.transform(), iconScale, 0.5f).SetEase(engine::Ease::OutBounce).SetDelay(delay));
    sequence.Append(engine::Tween::Move(&icon.transform(), end, 0.2f).SetEase(engine::Ease::InBack));
    sequence.AppendCallback([self, iconRef, weak] {
        BoardSound::Play("boosterPickUp");
        if (iconRef) engine::Destroy(*iconRef);
        std::shared_ptr<FlyIn> f = weak.lock();
        if (self && f) self->OnIconArrived(f);
    });
}

void BoosterController::OnIconArrived(const std::shared_ptr<FlyIn>& flyIn) {
    // Zero when ForceFinishFlyIns has already credited this icon; adding again would grant it
    // twice.
    if (flyIn->uncredited > 0) {
        --flyIn->uncredited;
        flyIn->settings->SetSave(engine::SaturatingAdd(flyIn->settings->Save(), 1));
    }
    // Counted whether or not credit was due: PlayBoosterAnimationAndAdd waits for this total, and
    // would otherwise never lift the raycast blocker after an early credit.
    ++flyIn->arrived;
    if (GameManager::IsLevelScreen() && BoosterUIController) {
        BoosterUIController->RedrawPanels();
        BoosterUIController->PlayClaimSpark(flyIn->settings->type);
    } else if (playHomeArrivalParticles) {
        playHomeArrivalParticles();
    }
}

// A paused app may be ended by the system without further notice, so outstanding boosters are
// credited now.
void BoosterController::OnApplicationPause(bool paused) {
    if (paused) ForceFinishFlyIns();
}

void BoosterController::OnApplicationQuit() { ForceFinishFlyIns(); }

void BoosterController::OnDestroy() {
    ForceFinishFlyIns();
    // Only the current controller clears the static state; a replaced one that is destroyed late
    // would otherwise empty its successor's registry.
    if (Instance.Get() == this) {
        Instance.Reset();
        ClearRegistry();
        BoosterUIController.Reset();
    }
}

namespace {
// The board's view of the boosters.
class BoardBoosters : public IBoardBoosters {
public:
    // The set-up function is passed in, so the game scene can supply its own while the board just
    // calls InitBoosters.
    explicit BoardBoosters(std::function<void()> init) : _init(std::move(init)) {}

    void InitBoosters() override { _init(); }
    void SetRaycastBlocker(bool active) override {
        if (BoosterController::Instance) BoosterController::Instance->SetRaycastBlocker(active);
    }
    void LevelStarted() override {
        // The bar takes over the level start when there is one; without it the unlocked tutorials
        // are announced directly.
        if (BoosterController::BoosterUIController) BoosterController::BoosterUIController->OnLevelStarted();
        else if (BoosterController::Instance) BoosterController::Instance->ShowUnlockedTutorials();
    }
    void ApplyToElement(BlockController& box) override { BoosterController::ApplyToElement(&box); }
    void ShuffleBox(BlockController& box) override { ApplyOnSuffle(box); }
    // The developer overlay's next-level jump unlocks what a player would claim on that level.
    void UnlockBoostersDueAt(int level) override {
        for (const auto& behavior : BoosterController::ActiveBoosters) {
            std::shared_ptr<BoosterSettings> settings = behavior ? behavior->Settings() : nullptr;
            // An unlockLevel of 0 is left out explicitly, so it doesn't match even when the level
            // passed in is 0.
            if (settings && settings->unlockLevel != 0 && settings->unlockLevel == level)
                BoosterController::UnlockBooster(settings->type);
        }
    }

private:
    std::function<void()> _init;
};

// Sets up boosters without a bar. If the database can't be loaded, the controller keeps the one it
// was constructed with and Init still runs.
void CreateBareController() {
    engine::GameObject& object = engine::GameObject::Create("BoosterController");
    BoosterController& controller = object.AddComponent<BoosterController>();
    if (std::optional<BoosterDatabase> database = BoosterDatabase::Load()) controller.database = *database;
    controller.Init(nullptr);
}
}  // namespace

// Only registers the service; initBoosters runs later, when the board calls InitBoosters. An empty
// function selects the bare controller.
void BoosterController::Install(engine::App& app, std::function<void()> initBoosters) {
    UndoManager::Install(app);
    if (!initBoosters) initBoosters = CreateBareController;
    app.SetService<IBoardBoosters>(std::make_shared<BoardBoosters>(std::move(initBoosters)));
}

}  // namespace KelvadoPuzzle
