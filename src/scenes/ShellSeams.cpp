/*
 * Adapts the board's game manager, the back history and the lives service to the interfaces other
 * code asks the App for. The adapters hold no state and forward each call.
 */
#include "src/scenes/ShellSeams.h"

#include "engine/core/App.h"
#include "src/progression/lives/LivesSystemService.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/ui/BackHandler.h"

namespace KelvadoPuzzle {

void BoardGameMode::SetBoardPlaying(bool playing) {
    GameManager::SetGameMode(playing ? GameMode::Playing : GameMode::Pause);
}

bool BoardGameMode::IsWinning() const { return GameManager::GetGameMode() == GameMode::Win; }

engine::Canvas* BoardMainCanvas::MainCanvas() {
    // The instance is looked up on each call, not stored, so the adapter can be registered before
    // a manager exists.
    GameManager* gm = GameManager::Instance.Get();
    return gm ? gm->MainCanvas() : nullptr;
}

void BackHandlerHistory::ClearRecentScreens() { BackHandler::ClearRecentScreens(); }

void RegisterShellSeams(engine::App& app) {
    // Each service is stored under its interface type, which is the type to look it up by.
    app.SetService<Kelvado::OnlineSdk::IScreenHistory>(std::make_shared<BackHandlerHistory>());
    app.SetService<IGameMode>(std::make_shared<BoardGameMode>());
    app.SetService<Kelvado::OnlineSdk::IMainCanvas>(std::make_shared<BoardMainCanvas>());
    app.SetService<ILives>(std::make_shared<LivesSystemService>());
}

}  // namespace KelvadoPuzzle
