#pragma once
// The board and the lives as the page framework and the views reach them: the adapters the
// game registers on the App, and the call that registers them with the game scene.

#include "src/account/ScreenHistory.h"
#include "src/account/ViewManager.h"
#include "src/shell/ui/IGameMode.h"

namespace engine {
class App;
}

namespace KelvadoPuzzle {

// The game manager's input mode.
class BoardGameMode final : public IGameMode {
public:
    void SetBoardPlaying(bool playing) override;
    bool IsWinning() const override;
};

// The game manager's main canvas (none before the game scene's board exists).
class BoardMainCanvas final : public Kelvado::OnlineSdk::IMainCanvas {
public:
    engine::Canvas* MainCanvas() override;
};

// The page framework's back-navigation history, which a sign-out clears.
class BackHandlerHistory final : public Kelvado::OnlineSdk::IScreenHistory {
public:
    void ClearRecentScreens() override;
};

// The game mode, the main canvas, the lives and the screen history.
void RegisterShellSeams(engine::App& app);

}  // namespace KelvadoPuzzle
