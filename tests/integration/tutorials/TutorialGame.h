#pragma once
// The real game scene with its tutorials, started on the home screen at a chosen level with
// chosen tutorial records, and the player's taps on boxes through the real input path.

#include <string>

#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "src/boosters/BoosterController.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/tutorials/TutorialController.h"
#include "src/tutorials/TutorialOverlayPopup.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle::testing {

inline void SetFinished(TutorialID id, bool finished) {
    PrefManager::SetInt(SaveKeys::Tutorial(id), finished ? 1 : 0);
}
inline bool Finished(TutorialID id) { return PrefManager::GetInt(SaveKeys::Tutorial(id), 0) == 1; }

struct TutorialGame {
    FlowGame game;

    // A player at `level` who has finished no tutorial; `beforeStart` adds to the set-up.
    explicit TutorialGame(int level = 1, const std::function<void()>& beforeStart = {})
        : game([&] {
              SetFinished(TutorialID::FirstLevel, false);
              PrefManager::SetInt("LevelIndex", level);
              if (beforeStart) beforeStart();
          }) {}

    static void Unlock(BoosterType type, int stock) {
        auto settings = BoosterController::GetBoosterSettings(type);
        ASSERT_TRUE(settings);
        settings->SetIsUnlocked(true);
        settings->SetSave(stock);
    }
    // Taps the screen point over the box's centre and lets the tap land.
    void TapBox(int index) {
        BlockController* box = GameManager::BoxAt(index);
        ASSERT_NE(box, nullptr);
        engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(box->Collider()->bounds().center);
        game.Input().InjectTap({at.x, at.y});
        game.Step(2);
    }
    void TapElement(engine::GameObject& element) {
        game.Input().InjectTap(FlowGame::ScreenCenter(element));
        game.Step(2);
    }
    // Waits until no move or match resolution runs on the board.
    void WaitForRest() {
        game.StepUntil(
            [] {
                if (GameManager::GetGameMode() == GameMode::BlockAnimating) return false;
                for (auto& box : GameManager::BlockControllers)
                    if (box && (box->IsBusy() || box->Data().HasActionBlocks())) return false;
                return true;
            },
            3.0);
    }
    void Move(int source, int target) {
        TapBox(source);
        TapBox(target);
        WaitForRest();
    }
    static std::vector<bool> TappableBoxes() {
        std::vector<bool> tappable;
        for (auto& box : GameManager::BlockControllers) tappable.push_back(box && box->Collider()->enabled());
        return tappable;
    }
    static int BlockCount(int box) { return GameManager::BoxAt(box)->Data().NumberOfTotalBlocks(); }
    static TutorialOverlayPopup& Overlay() { return *TutorialController::Overlay(); }
    static std::string OverlayText() {
        engine::Text* text = Overlay().textMessage.Get();
        return text && text->gameObject().activeSelf() ? text->text() : "";
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& element) {
        return element && element->gameObject().activeInHierarchy();
    }
};

}  // namespace KelvadoPuzzle::testing
