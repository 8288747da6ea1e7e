/*
 * Connects three interfaces used by the board to the shell's static systems through small adapters
 * that forward each call. RegisterBoardSeams creates the adapters and gives them to the app as
 * shared services, so a caller needs just the interface. GameShell is the one adapter with state:
 * it keeps the developer overlay until the panel is registered.
 */
#include "src/scenes/BoardSeams.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/progression/skins/SkinController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/level/BoardRewards.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/level/GameShell.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/DevPanelEnabler.h"
#include "src/shell/core/GameLoader.h"

namespace KelvadoPuzzle {
namespace {

class GameShell : public IGameShell {
public:
    explicit GameShell(engine::GameObject* devOverlay) : _devOverlay(devOverlay) {}

    void CheckStoredPrefs() override { GameLoader::CheckStoredPrefs(); }
    // The skin controller sits on the game manager's object, which is being created.
    void InitSkins() override {
        // A missing manager and a manager without a SkinController both end in a null pointer
        // here, and the skins are then left as they are.
        GameManager* manager = GameManager::Instance.Get();
        if (SkinController* skins = manager ? manager->GetComponent<SkinController>() : nullptr) skins->Init();
    }
    // The store's purchase bridge is not built yet.
    void InitPurchaseBridge() override {}
    void RegisterDevPanel() override {
        // Without an overlay the label is null too, and RegisterPanel receives null for both.
        engine::Text* label = _devOverlay ? _devOverlay->GetComponentInChildren<engine::Text>(true) : nullptr;
        DevPanelEnabler::RegisterPanel(_devOverlay.Get(), label);
    }
    // The text passed in is not used; the call it forwards to takes no argument.
    void SetDevLevelText(const std::string&) override { DevPanelEnabler::SetDevLevelText(); }

private:
    engine::Ref<engine::GameObject> _devOverlay;
};

class BoardRewards : public IBoardRewards {
public:
    // A life granted before LivesSystem is initialized is dropped, not kept for later.
    void AddLife(int amount) override {
        // Lives exist once the start-up scene has set them up.
        if (LivesSystem::IsInitialized()) LivesSystem::AddLife(amount);
    }
    void AddPendingCoins(int amount) override { CoinManager::AddPendingCoins(amount); }
};

// The audio manager's effects player checks the sound switch.
class GatedSoundEffects : public ISoundEffects {
public:
    void Play(std::string_view clip) override { AudioManager::Play(clip); }
};

}  // namespace

void RegisterBoardSeams(engine::App& app, engine::GameObject* devOverlay) {
    app.SetService<IGameShell>(std::make_shared<GameShell>(devOverlay));
    app.SetService<IBoardRewards>(std::make_shared<BoardRewards>());
    app.SetService<ISoundEffects>(std::make_shared<GatedSoundEffects>());
}

}  // namespace KelvadoPuzzle
